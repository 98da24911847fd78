// Locale-independent numbers and JSON text for the generated files, so two runs (and two
// machines) write the same bytes. Negative zero is written as zero.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace cargen {

std::string fixed(double value, int decimals);
// The value rounded to `decimals` places, for the JSON writer, which prints the shortest form.
double rounded(double value, int decimals);
// Two-space indented JSON with a final newline.
std::string jsonText(const nlohmann::ordered_json& json);

}  // namespace cargen
