/*
 * Rounds numbers and prints them through to_chars, which ignores the locale; non-finite values
 * throw.
 */
#include "trackgen/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace trackgen {

double rounded(double value, int decimals) {
    if (!std::isfinite(value)) throw std::invalid_argument("trackgen: non-finite number in generated output");
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    // -0.00004 at 4 decimals rounds to -0.0, which equals 0.0 and is replaced by it.
    return r == 0.0 ? 0.0 : r;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded(value, decimals), std::chars_format::fixed,
                                      decimals);
    return std::string(buffer, result.ptr);
}

}  // namespace trackgen
