// Locale-free parsing of the decimal numbers in the game's text assets: "." is the only decimal
// separator whatever locale the process runs in, and only finite values are accepted.
#pragma once

#include <optional>
#include <string_view>

// The value of a decimal number such as "-12.5", "+3", "1e-3" with surrounding spaces or tabs.
// None for anything else: an empty field, a "," separator, trailing characters, inf, nan, or a
// value beyond the float range.
std::optional<float> parseInvariantFloat(std::string_view text);
