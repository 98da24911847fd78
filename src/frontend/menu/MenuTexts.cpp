#include "frontend/menu/MenuTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string MenuTexts::Number(float value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[64];
    // The shortest fixed-point text that reads back as the same float: no exponent, no trailing zeros.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

std::string MenuTexts::RaceTime(int64_t time_ms) {
    if (time_ms < 0) time_ms = 0;
    const long long minutes = time_ms / 60000;
    const long long seconds = (time_ms / 1000) % 60;
    const long long hundredths = (time_ms % 1000) / 10;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%02lld", minutes, seconds, hundredths);
    return buffer;
}
