// The devices this one has been linked with, kept in "paired_devices.json" in the link's data
// folder so that a later game can connect without discovering again. Entries read from the file
// are checked like anything from outside: bad addresses are dropped, names sanitised.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::link {

struct PairedDevice {
    std::string address;
    std::string name;

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("address", address);
        v("name", name);
    }
};

class PairingList {
public:
    static constexpr std::size_t kMaxDevices = 32;

    explicit PairingList(std::filesystem::path file);

    void load();
    // Adds the device or refreshes its name, most recent first; saves when anything changed.
    void remember(const std::string& address, const std::string& name);
    bool contains(const std::string& address) const;
    const std::vector<PairedDevice>& devices() const { return devices_; }

private:
    void save() const;
    std::filesystem::path file_;
    std::vector<PairedDevice> devices_;
};

}  // namespace engine::link
