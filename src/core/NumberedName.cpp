/*
 * Parses strictly, by counting the underscores first and then requiring the number to fill the
 * whole rest of the name.
 */
#include "core/NumberedName.h"

#include <algorithm>
#include <charconv>

std::optional<int32_t> NumberAfterUnderscore(std::string_view name) {
    if (std::count(name.begin(), name.end(), '_') != 1) return std::nullopt;
    const std::string_view digits = name.substr(name.find('_') + 1);
    // from_chars would accept a minus sign, so "Checkpoint_-3" is turned away here.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses "Checkpoint_3a" and numbers beyond int32; "Checkpoint_007" passes as 7.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
