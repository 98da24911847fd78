// The segment-to-triangle distance behind the contact filter: a wrong answer would drop real
// contacts (a car sinking through the road), so every region of the triangle is covered.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/detail/SegmentTriangleDistance.h"

namespace engine::physics_detail {
namespace {

struct Case {
    const char* what;
    glm::vec3 p, q;
    float distance;
};

TEST(SegmentTriangleDistance, EveryRegionOfTheTriangle) {
    // A right triangle in the ground plane: (0,0,0), (4,0,0), (0,0,4).
    const glm::vec3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    const Case cases[] = {
        {"level above the face", {0.5, 1, 1}, {2, 1, 1}, 1.0},
        {"tilted, lower end nearest", {1, 0.5, 1}, {1, 3, 1}, 0.5},
        {"through the face", {1, -1, 1}, {1, 1, 1}, 0.0},
        {"touching the face with its end", {1, 0, 1}, {1, 2, 1}, 0.0},
        {"beside the hypotenuse, level", {3, 0, 3}, {3, 0, 5}, std::sqrt(2.0f)},
        {"across the edge a-b below the plane", {2, -1, -1}, {2, -1, -3}, std::sqrt(2.0f)},
        {"crossing over edge a-c", {-2, 1, 2}, {2, 1, 2}, 1.0},
        {"beyond corner b", {6, 0, 0}, {7, 0, 0}, 2.0},
        {"crossing beside corner c, outside", {-1, 3, 6}, {1, -3, 6}, 2.0},
        {"a point above an edge", {2, 2, 0}, {2, 2, 0}, 2.0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(segmentTriangleDistance(k.p, k.q, a, b, c), k.distance, 1e-5) << k.what;
}

TEST(SegmentTriangleDistance, DegenerateTrianglesAreMeasuredAsTheirEdges) {
    // All three corners on one line (a sliver), and all three at one point.
    EXPECT_NEAR(segmentTriangleDistance({1, 1, 0}, {1, 1, 2}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 1.0, 1e-5);
    EXPECT_NEAR(segmentTriangleDistance({0, 3, 0}, {0, 3, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}), 3.0, 1e-5);
}

}  // namespace
}  // namespace engine::physics_detail
