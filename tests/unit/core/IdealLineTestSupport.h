// Synthetic ideal lines for the tests: a circle ring and a square of straight segments, written in
// the ideal-line file format (file triple (a, b, c) = game (-z, x, y)).
#pragma once

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BezierCurve.h"

namespace idealline_test {

struct KnotSpec {
    glm::vec3 left, center, right;
    float weight = 0.0f;
};

inline std::string fileLine(const KnotSpec& k) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(9);
    auto triple = [&](const glm::vec3& p) { out << -p.z << '|' << p.x << '|' << p.y << '|'; };
    triple(k.left);
    triple(k.center);
    triple(k.right);
    out << k.weight;
    return out.str();
}

inline std::string fileText(const std::vector<KnotSpec>& knots, const std::string& eol = "\n") {
    std::string text;
    for (const auto& k : knots) text += fileLine(k) + eol;
    return text;
}

// A circle of `count` knots and radius `radius` metres round the origin at height `y`, driven
// clockwise seen from above (from +z toward +x).
inline std::vector<KnotSpec> ringKnots(int count, float radius, float y = 0.0f) {
    std::vector<KnotSpec> knots;
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(count);
    const float handle = 4.0f / 3.0f * std::tan(step / 4.0f) * radius;
    for (int i = 0; i < count; ++i) {
        const float a = step * static_cast<float>(i);
        const glm::vec3 c(radius * std::sin(a), y, radius * std::cos(a));
        const glm::vec3 tangent(std::cos(a), 0.0f, -std::sin(a));
        knots.push_back({c - handle * tangent, c, c + handle * tangent, 10.0f + static_cast<float>(i)});
    }
    return knots;
}

// Knots at the given corners with handles a third of the way to each neighbour: straight segments.
inline std::vector<KnotSpec> polygonKnots(const std::vector<glm::vec3>& corners) {
    std::vector<KnotSpec> knots;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& c = corners[i];
        const glm::vec3& prev = corners[(i + n - 1) % n];
        const glm::vec3& next = corners[(i + 1) % n];
        knots.push_back({c + (prev - c) / 3.0f, c, c + (next - c) / 3.0f, 0.0f});
    }
    return knots;
}

inline std::vector<KnotSpec> squareKnots(float side) {
    return polygonKnots({{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}});
}

// As the race builds its lines: 10 sub-points and 2 reduced ones per segment.
inline std::unique_ptr<BezierCurve> build(const std::vector<KnotSpec>& knots) {
    return BezierCurve::GenerateFromText(fileText(knots), "test", glm::vec3(0.0f), 10, 2, false);
}

}  // namespace idealline_test
