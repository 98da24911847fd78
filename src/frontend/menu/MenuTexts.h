// How the menu writes numbers and race times into its texts: coins in the general form with '.'
// as the separator, no trailing zeros and no exponent (75, 262.5, 2250, 100000); race times as
// total minutes, seconds and hundredths (83456 ms reads 1:23.45; an hour and more keeps counting
// minutes, 62:05.00, rather than dropping the hours).
#pragma once

#include <cstdint>
#include <string>

struct MenuTexts {
    static std::string Number(float value);
    static std::string RaceTime(int64_t time_ms);
};
