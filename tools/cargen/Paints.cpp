/*
 * Maps a paint's internal name to a fixed colour, from a table for bodies and from two direct
 * checks for metal wheels. Names must match exactly, including case, and a new paint needs its
 * entry here before it can be used.
 */
#include "cargen/Paints.h"

#include <map>
#include <stdexcept>

namespace cargen {

glm::vec3 paintColour(const std::string& paint) {
    static const std::map<std::string, glm::vec3> colours{
        {"Red", {0.78f, 0.07f, 0.07f}},     {"Pink", {0.96f, 0.42f, 0.68f}},  {"Silver", {0.72f, 0.74f, 0.77f}},
        {"Gold", {0.83f, 0.64f, 0.2f}},     {"Yellow", {0.98f, 0.84f, 0.1f}}, {"Lime", {0.55f, 0.9f, 0.12f}},
        {"Black", {0.07f, 0.07f, 0.08f}},   {"DarkGreen", {0.06f, 0.34f, 0.14f}}, {"Blue", {0.1f, 0.28f, 0.85f}},
        {"White", {0.95f, 0.95f, 0.94f}},
    };
    // The table is built once, on the first call, and is only read afterwards.
    const auto it = colours.find(paint);
    if (it == colours.end()) throw std::invalid_argument("cargen: no colour for paint \"" + paint + "\"");
    return it->second;
}

glm::vec3 wheelPaintColour(const std::string& paint) {
    // Polished: brighter than the body paint.
    if (paint == "Silver") return {0.9f, 0.91f, 0.93f};
    if (paint == "Gold") return {0.95f, 0.76f, 0.28f};
    throw std::invalid_argument("cargen: no wheel colour for paint \"" + paint + "\"");
}

}  // namespace cargen
