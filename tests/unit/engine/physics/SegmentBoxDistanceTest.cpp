// The segment-to-box pair behind the capsule-in-a-trigger test: a wrong distance fires a
// checkpoint early or misses it, so every kind of piece is covered, and random segments are
// checked against a fine walk along them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/detail/SegmentBoxDistance.h"

namespace engine::physics_detail {
namespace {

const glm::vec3 kHalf(2.0f, 1.0f, 0.5f);

float outsideDistance(const glm::vec3& point) { return glm::length(glm::max(glm::abs(point) - kHalf, glm::vec3(0))); }

TEST(SegmentBoxDistance, EveryKindOfPiece) {
    struct Case {
        const char* what;
        glm::vec3 p, q;
        float distance;
    };
    const Case cases[] = {
        {"level above the top face", {-1, 3, 0}, {1, 3, 0}, 2.0f},
        {"beyond an edge, crossing it", {3, 2, -1}, {3, 2, 1}, std::sqrt(2.0f)},
        {"pointing at a corner", {5, 4, 0.5f}, {3, 2, 0.5f}, std::sqrt(2.0f)},
        {"passing an edge diagonally", {4, 0, 2.5f}, {2, 2, 2.5f}, std::sqrt(4.5f)},
        {"a point beside a face", {0, 0, 1.5f}, {0, 0, 1.5f}, 1.0f},
        {"touching a face with its end", {0, 1, 0}, {0, 4, 0}, 0.0f},
    };
    for (const Case& k : cases) {
        const SegmentBoxPair pair = closestSegmentBoxPair(k.p, k.q, kHalf);
        EXPECT_NEAR(pair.distance, k.distance, 1e-5f) << k.what;
        const glm::vec3 onSegment = k.p + (k.q - k.p) * pair.along;
        EXPECT_NEAR(outsideDistance(onSegment), k.distance, 1e-5f) << k.what;
        EXPECT_NEAR(glm::length(pair.normal), 1.0f, 1e-5f) << k.what;
    }
}

TEST(SegmentBoxDistance, InsideGoesOutThroughTheNearestFace) {
    // Through the box along x, 0.3 m below the top face and 0.2 m inside the front one.
    const SegmentBoxPair pair = closestSegmentBoxPair({-5, 0.7f, 0.3f}, {5, 0.7f, 0.3f}, kHalf);
    EXPECT_NEAR(pair.distance, -0.2f, 1e-5f);
    EXPECT_EQ(pair.normal, glm::vec3(0, 0, 1));
    EXPECT_NEAR(pair.onBox.z, 0.5f, 1e-6f);
}

TEST(SegmentBoxDistance, RandomSegmentsMatchAFineWalk) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    for (int n = 0; n < 2000; ++n) {
        const glm::vec3 p(coordinate(random), coordinate(random), coordinate(random));
        glm::vec3 q(coordinate(random), coordinate(random), coordinate(random));
        if (n % 10 == 0) q = glm::vec3(p.x, q.y, p.z);  // some along an axis
        float walked = outsideDistance(p);
        for (int i = 1; i <= 4000; ++i) walked = std::min(walked, outsideDistance(p + (q - p) * (i / 4000.0f)));
        const SegmentBoxPair pair = closestSegmentBoxPair(p, q, kHalf);
        const float found = std::max(pair.distance, 0.0f);
        // Never farther than any point of the walk, never nearer than the walk's spacing allows.
        EXPECT_LE(found, walked + 1e-4f) << n;
        EXPECT_GE(found, walked - glm::length(q - p) / 4000.0f - 1e-4f) << n;
        EXPECT_NEAR(outsideDistance(p + (q - p) * pair.along), found, 1e-4f) << n;
        if (pair.distance < 0.0f) {  // inside: no point of the walk lies deeper
            float deepest = 0.0f;
            for (int i = 0; i <= 4000; ++i) {
                const glm::vec3 below = kHalf - glm::abs(p + (q - p) * (i / 4000.0f));
                deepest = std::max(deepest, std::min({below.x, below.y, below.z}));
            }
            EXPECT_NEAR(-pair.distance, deepest, glm::length(q - p) / 4000.0f + 1e-4f) << n;
        }
    }
}

}  // namespace
}  // namespace engine::physics_detail
