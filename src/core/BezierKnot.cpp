/*
 * Parses one line of text into a knot by splitting it at the bars and reading the numbers by
 * position. A wrong field count gives null while a bad number throws, and the links to
 * neighbouring knots stay null for the curve to fill in.
 */
#include "core/BezierKnot.h"

#include <string>

#include "core/IdealLineError.h"
#include "core/InvariantFloat.h"

namespace {

// Empty fields are kept, so "1||2" gives three and the caller's count check sees them. The results
// are views into line and must not outlive its text.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

// The index counts from 0 but the messages count fields from 1.
float fieldValue(const std::vector<std::string_view>& src, int index) {
    if (index < 0 || static_cast<size_t>(index) >= src.size()) {
        throw IdealLineError("field " + std::to_string(index + 1) + " is missing");
    }
    std::optional<float> value = parseInvariantFloat(src[static_cast<size_t>(index)]);
    if (!value) {
        throw IdealLineError("field " + std::to_string(index + 1) + " is not a number: '" +
                             std::string(src[static_cast<size_t>(index)]) + "'");
    }
    return *value;
}

}  // namespace

glm::vec3 BezierKnot::GenVector3FromStringsInGameCoords(const std::vector<std::string_view>& src, int srcIndex) {
    // A file triple (1, 2, 3) becomes the game point (2, 3, -1).
    const float a = fieldValue(src, srcIndex);
    const float b = fieldValue(src, srcIndex + 1);
    const float c = fieldValue(src, srcIndex + 2);
    // The writing tool's frame: its a axis is the game's -z, b is x and c is up.
    return glm::vec3(b, c, -a);
}

std::unique_ptr<BezierKnot> BezierKnot::GenerateFromFile(std::string_view line, int32_t index,
                                                         BezierCurve* correspondingCurve) {
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() != kFieldCount) return nullptr;

    auto knot = std::make_unique<BezierKnot>();
    knot->curve = correspondingCurve;
    knot->LeftHandle = GenVector3FromStringsInGameCoords(fields, 0);
    knot->Center = GenVector3FromStringsInGameCoords(fields, 3);
    knot->RightHandle = GenVector3FromStringsInGameCoords(fields, 6);
    knot->Weight = fieldValue(fields, 9);
    knot->Index = index;
    return knot;
}
