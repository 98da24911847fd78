/*
 * Gives numbers one rounding step before they become text: fixed prints what rounded returns, so
 * both refuse NaN and infinity.
 */
#include "cargen/TextFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace cargen {

double rounded(double value, int decimals) {
    if (!std::isfinite(value)) throw std::invalid_argument("cargen: non-finite number in generated output");
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    // Negative zero equals 0.0, so this replaces it: -0.0004 at three decimals would otherwise
    // print as "-0.000".
    return r == 0.0 ? 0.0 : r;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded(value, decimals), std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string jsonText(const nlohmann::ordered_json& json) { return json.dump(2) + "\n"; }

}  // namespace cargen
