// The colours of the paint table's paints, and of the metal wheel variants some models carry.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace cargen {

// By the paint's internal name ("Red"); throws std::invalid_argument for a paint without a colour.
glm::vec3 paintColour(const std::string& paint);
// The "<paint>_Wheels" colour of a metal paint ("Silver", "Gold").
glm::vec3 wheelPaintColour(const std::string& paint);

}  // namespace cargen
