// One control point of an ideal line: the point the line passes through, its two handles and the
// target speed the rule-based driver reads there. Knots form a ring in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

class BezierCurve;

class BezierKnot {
public:
    BezierCurve* curve = nullptr;
    BezierKnot* NextKnot = nullptr;
    BezierKnot* PrevKnot = nullptr;
    glm::vec3 Center{0.0f};       // metres, game frame
    glm::vec3 LeftHandle{0.0f};   // incoming side
    glm::vec3 RightHandle{0.0f};  // outgoing side
    float Weight = 0.0f;          // target speed at the knot
    int32_t Index = 0;            // position among the file's knot lines

    static constexpr int kFieldCount = 10;

    // One knot from one file line "a|b|c|a|b|c|a|b|c|w" (left handle, centre, right handle in file
    // axes, then the weight). None when the line does not split into exactly 10 fields; throws
    // IdealLineError naming the field when a field is not a finite invariant number.
    static std::unique_ptr<BezierKnot> GenerateFromFile(std::string_view line, int32_t index,
                                                        BezierCurve* correspondingCurve);

    // Fields srcIndex..srcIndex+2 read as the file triple (a, b, c), returned as the game point
    // (b, c, -a). Throws IdealLineError for a field that is not a number or out of range.
    static glm::vec3 GenVector3FromStringsInGameCoords(const std::vector<std::string_view>& src, int srcIndex);
};
