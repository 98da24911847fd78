// Device addresses and names.
#include "engine/link/DeviceAddress.h"

#include <fmt/format.h>

#include <random>

#include "engine/link/Utf8.h"

namespace engine::link {

bool isValidDeviceAddress(std::string_view a) {
    // With the length fixed at 17, indexes 2, 5, 8, 11 and 14 must hold the colons and the others
    // hex digits. Lower-case a to f is refused, so one address has one spelling.
    if (a.size() != kDeviceAddressLength) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if (i % 3 == 2) {
            if (c != ':') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string randomDeviceAddress() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    // Clears the two lowest bits, then sets the second: 0xFF becomes 0xFE and 0x01 becomes 0x02.
    const int first = (byte(device) & 0xFC) | 0x02;
    return fmt::format("{:02X}:{:02X}:{:02X}:{:02X}:{:02X}:{:02X}", first, byte(device), byte(device),
                       byte(device), byte(device), byte(device));
}

std::string sanitizeDeviceName(std::string_view name) { return utf8::sanitize(name, kMaxDeviceNameBytes, true); }

}  // namespace engine::link
