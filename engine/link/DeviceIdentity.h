// This process's device identity: a random address made once and kept in the data folder, and a
// name. Two game processes on one machine each use their own data folder, so each has its own.
#pragma once

#include <filesystem>
#include <string>

namespace engine::link {

struct DeviceIdentity {
    std::string address;
    std::string name;

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("address", address);
        v("name", name);
    }

    // Reads "device.json" from `folder`; a missing or unusable file (bad address, empty name) gets a
    // fresh identity that is saved at once. `nameOverride`, when not empty, replaces the name.
    static DeviceIdentity loadOrCreate(const std::filesystem::path& folder, const std::string& nameOverride);
};

}  // namespace engine::link
