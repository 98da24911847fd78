// Device addresses in the MAC form the game shows and stores ("02:1A:2B:3C:4D:5E"), and device
// names as they may travel: the link's own identity of a desktop or test process.
#pragma once

#include <string>
#include <string_view>

namespace engine::link {

inline constexpr std::size_t kDeviceAddressLength = 17;
inline constexpr std::size_t kMaxDeviceNameBytes = 64;

// Six two-digit upper-case hex groups joined by ':'.
bool isValidDeviceAddress(std::string_view address);
// A random locally administered unicast address (first byte xxxxxx10), so it cannot clash with
// a real adapter's.
std::string randomDeviceAddress();
// A name safe to show and store: valid UTF-8, no control characters, at most kMaxDeviceNameBytes.
std::string sanitizeDeviceName(std::string_view name);

}  // namespace engine::link
