// Loading and making the device identity.
#include "engine/link/DeviceIdentity.h"

#include "engine/core/Log.h"
#include "engine/link/DeviceAddress.h"
#include "engine/storage/RecordFile.h"

namespace engine::link {

DeviceIdentity DeviceIdentity::loadOrCreate(const std::filesystem::path& folder, const std::string& nameOverride) {
    const auto path = folder / "device.json";
    DeviceIdentity identity;
    // The outcome of the load is not looked at; the checks on address and name below decide what
    // has to be replaced.
    storage::loadRecord(identity, path);
    bool changed = false;
    if (!isValidDeviceAddress(identity.address)) {
        if (!identity.address.empty()) Log::warning("link: stored device address '{}' is not valid, made a new one", identity.address);
        identity.address = randomDeviceAddress();
        changed = true;
    }
    identity.name = sanitizeDeviceName(identity.name);
    if (identity.name.empty()) {
        // The address is valid by now, so both substr calls are in range. They take its last two
        // groups: "02:1A:2B:3C:4D:5E" gives "Tiltrally-4D5E".
        identity.name = "Tiltrally-" + identity.address.substr(12, 2) + identity.address.substr(15, 2);
        changed = true;
    }
    if (changed) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        (void)storage::saveRecord(identity, path, storage::JsonStyle::Pretty);
    }
    // Applied after the save, so an override lasts for this run and does not reach device.json.
    if (!nameOverride.empty()) identity.name = sanitizeDeviceName(nameOverride);
    return identity;
}

}  // namespace engine::link
