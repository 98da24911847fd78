// Locale-independent fixed-point numbers for the generated text files, so two runs (and two
// machines) write the same bytes. Negative zero is written as zero.
#pragma once

#include <string>

namespace trackgen {

std::string fixed(double value, int decimals);
// The value rounded to `decimals` places, for JSON writers that print the shortest form.
double rounded(double value, int decimals);

}  // namespace trackgen
