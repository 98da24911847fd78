// SHA-256 of a byte string, as lowercase hex: used to fingerprint trained parameters so that a
// training run can be checked against the committed policy without storing the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string sha256Hex(std::span<const std::byte> data);
inline std::string sha256Hex(std::string_view text) {
    return sha256Hex(std::as_bytes(std::span<const char>(text.data(), text.size())));
}

}  // namespace engine
