// The pairing list file.
#include "engine/link/PairingList.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/link/DeviceAddress.h"
#include "engine/storage/RecordFile.h"

namespace engine::link {
namespace {

// Keeps the list of linked devices in memory, newest first, and mirrors it to one record file.
// Loading filters what the file holds through the address check and the name clean-up, while
// remembering a device reorders the list and writes the whole of it back. Addresses are unique in
// the list, and it never grows past kMaxDevices. Loading replaces the list in memory, so it
// belongs before the first device is remembered.
struct PairingFile {
    std::vector<PairedDevice> devices;
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("devices", devices);
    }
};

}  // namespace

PairingList::PairingList(std::filesystem::path file) : file_(std::move(file)) {}

void PairingList::load() {
    PairingFile stored;
    storage::loadRecord(stored, file_);
    devices_.clear();
    for (auto& device : stored.devices) {
        // devices_ already holds the entries accepted so far, so of two entries with one address
        // the first, more recent one stays.
        if (!isValidDeviceAddress(device.address) || contains(device.address)) {
            Log::warning("link: pairing list entry '{}' dropped", device.address);
            continue;
        }
        device.name = sanitizeDeviceName(device.name);
        devices_.push_back(std::move(device));
        if (devices_.size() == kMaxDevices) break;
    }
}

bool PairingList::contains(const std::string& address) const {
    return std::any_of(devices_.begin(), devices_.end(), [&](const PairedDevice& d) { return d.address == address; });
}

void PairingList::remember(const std::string& address, const std::string& name) {
    if (!isValidDeviceAddress(address)) return;
    const std::string clean = sanitizeDeviceName(name);
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const PairedDevice& d) { return d.address == address; });
    // On an empty list begin() equals end(), so the second test must come before it->name is read.
    // A device already in front under the same name costs no file write.
    if (it == devices_.begin() && it != devices_.end() && it->name == clean) return;
    if (it != devices_.end()) devices_.erase(it);
    devices_.insert(devices_.begin(), PairedDevice{address, clean});
    // The newest entry went in at the front, so the cut takes the oldest: a 33rd device pushes out
    // the last one.
    if (devices_.size() > kMaxDevices) devices_.resize(kMaxDevices);
    save();
}

void PairingList::save() const {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    PairingFile stored{devices_};
    (void)storage::saveRecord(stored, file_, storage::JsonStyle::Pretty);
}

}  // namespace engine::link
