// The squared distance from a point of the segment to the box is a convex function of the point's
// place along the segment, a quadratic between the places where the point crosses a face's plane:
// its smallest value is the smallest of the pieces' own minima.
#include "engine/physics/detail/SegmentBoxDistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine::physics_detail {
namespace {

float squaredDistanceOutside(const glm::vec3& point, const glm::vec3& half) {
    const glm::vec3 outside = glm::max(glm::abs(point) - half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

}  // namespace

SegmentBoxPair closestSegmentBoxPair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
    const glm::vec3 d = q - p;
    std::array<float, 8> cuts{};
    int count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (const float plane : {-half[i], half[i]}) {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    for (int k = 1; k < count; ++k)  // at most eight: an insertion sort
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    float bestAlong = 0.0f;
    float best = squaredDistanceOutside(p, half);
    auto consider = [&](float t) {
        const float squared = squaredDistanceOutside(p + d * t, half);
        if (squared < best) {
            best = squared;
            bestAlong = t;
        }
    };
    consider(1.0f);
    for (int k = 0; k + 1 < count; ++k) {
        const float from = cuts[k], to = cuts[k + 1];
        if (!(to > from)) continue;
        // Between two cuts each axis is either within the slab or beyond one face for the whole piece.
        const glm::vec3 middle = p + d * (0.5f * (from + to));
        float a = 0.0f, b = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float offset;
            if (middle[i] > half[i]) {
                offset = p[i] - half[i];
            } else if (middle[i] < -half[i]) {
                offset = p[i] + half[i];
            } else {
                continue;
            }
            a += d[i] * d[i];
            b += offset * d[i];
        }
        consider(a > 0.0f ? std::clamp(-b / a, from, to) : from);
    }

    SegmentBoxPair pair;
    pair.along = bestAlong;
    const glm::vec3 onSegment = p + d * bestAlong;
    pair.onBox = glm::clamp(onSegment, -half, half);
    const glm::vec3 away = onSegment - pair.onBox;
    const float distance = glm::length(away);
    if (distance > 0.0f) {
        pair.distance = distance;
        pair.normal = away / distance;
        return pair;
    }
    // Inside: the point of the segment deepest below the faces (its depth, the smallest of the six
    // faces' heights above it, is concave along the part of the segment within the box), out
    // through its nearest face.
    float from = 0.0f, to = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        float enter = (-half[i] - p[i]) / d[i], leave = (half[i] - p[i]) / d[i];
        if (enter > leave) std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
    }
    if (!(from <= to)) from = to = bestAlong;  // rounding at a face: the point found
    auto depthAt = [&](float t) {
        const glm::vec3 below = half - glm::abs(p + d * t);
        return std::min({below.x, below.y, below.z});
    };
    for (int step = 0; step < 40; ++step) {
        const float a = from + (to - from) / 3.0f, b = to - (to - from) / 3.0f;
        const float da = depthAt(a), db = depthAt(b);
        if (da <= db) from = a;  // on a level stretch both ends close in: its middle, away from the other faces
        if (da >= db) to = b;
    }
    pair.along = 0.5f * (from + to);
    const glm::vec3 deepest = p + d * pair.along;
    int axis = 0;
    float depth = half[0] - std::abs(deepest[0]);
    for (int i = 1; i < 3; ++i) {
        const float di = half[i] - std::abs(deepest[i]);
        if (di < depth) {
            depth = di;
            axis = i;
        }
    }
    const float sign = deepest[axis] < 0.0f ? -1.0f : 1.0f;
    pair.onBox = deepest;
    pair.onBox[axis] = sign * half[axis];
    pair.normal = glm::vec3(0.0f);
    pair.normal[axis] = sign;
    pair.distance = -std::max(depth, 0.0f);
    return pair;
}

}  // namespace engine::physics_detail
