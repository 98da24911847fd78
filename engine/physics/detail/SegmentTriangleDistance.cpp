// Segment-to-triangle distance: where the segment does not pass through the triangle, the closest
// pair lies at an end of the segment against the triangle or between the segment and an edge.
#include "engine/physics/detail/SegmentTriangleDistance.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

// By the region of the triangle p projects into.
glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is the unnormalised weight of corner c; at zero or below, p lies on or beyond edge ab.
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so
    // the point lies 4/16 along ab, at (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (!(sum > 0)) return a;  // a sliver: its first corner stands for it
    // Inside the face all three weights are positive; dividing by their sum makes them add up to
    // 1, and a's share is whatever the other two leave.
    return a + ab * (vb / sum) + ac * (vc / sum);
}

namespace {

// The closest pair between the segments p1-q1 (at s) and p2-q2 (at t), and its squared distance.
struct SegmentPair {
    float distance2, s, t;
};
SegmentPair closestSegmentPair(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    // Compared with squared lengths, so a segment up to about 1e-6 long counts as a point.
    constexpr float kTiny = 1e-12f;
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return {glm::dot(r, r), 0.0f, 0.0f};
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the start of the first is as good a guess as another; the
            // steps below fit t to it and correct s if t leaves its range.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                // Once t is held at an end, s must be fitted again to that end. For
                // (0,0,0)-(4,0,0) against (1,3,0)-(2,1,0), s starts at 0.625 and t at 1.5; with t
                // at 1, s becomes 0.5, straight below (2,1,0).
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return {glm::dot(gap, gap), s, t};
}

bool segmentCrossesTriangle(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c, float& along) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float dp = glm::dot(n, p - a), dq = glm::dot(n, q - a);
    // Equal heights mean the segment runs parallel to the plane or in it; returning here also
    // keeps the division below from being by zero. Such a segment is left to the end and edge
    // tests.
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq) return false;
    // Heights of 3 and -1 give 3/4, three quarters of the way from p to q.
    along = dp / (dp - dq);
    const glm::vec3 x = p + (q - p) * along;
    // Inside when x lies on the inner side of all three edges.
    return glm::dot(n, glm::cross(b - a, x - a)) >= 0 && glm::dot(n, glm::cross(c - b, x - b)) >= 0 &&
           glm::dot(n, glm::cross(a - c, x - c)) >= 0;
}

}  // namespace

SegmentTrianglePair closestSegmentTrianglePair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a,
                                               const glm::vec3& b, const glm::vec3& c) {
    return closestSegmentTrianglePair(p, q, a, b, c, closestPointOnTriangle(p, a, b, c),
                                      closestPointOnTriangle(q, a, b, c));
}

SegmentTrianglePair closestSegmentTrianglePair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a,
                                               const glm::vec3& b, const glm::vec3& c, const glm::vec3& onP,
                                               const glm::vec3& onQ) {
    float along = 0.0f;
    // Has to come first: a segment piercing the middle of the face has its ends and all edges at
    // some distance, so the tests below would not find zero.
    if (segmentCrossesTriangle(p, q, a, b, c, along)) return {0.0f, along, p + (q - p) * along};
    // Candidates are compared by squared distance, and the one root is taken at the end. Only a
    // strictly smaller value replaces the best, so a tie keeps the earlier find: p, then q, then
    // the edges.
    float best = glm::dot(p - onP, p - onP);
    SegmentTrianglePair pair{0.0f, 0.0f, onP};
    if (const float d = glm::dot(q - onQ, q - onQ); d < best) {
        best = d;
        pair = {0.0f, 1.0f, onQ};
    }
    // The first corner is repeated so that the third edge closes the loop from c back to a.
    const glm::vec3* corners[4] = {&a, &b, &c, &a};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& e0 = *corners[i];
        const glm::vec3& e1 = *corners[i + 1];
        const SegmentPair edge = closestSegmentPair(p, q, e0, e1);
        if (edge.distance2 < best) {
            best = edge.distance2;
            pair = {0.0f, edge.s, e0 + (e1 - e0) * edge.t};
        }
    }
    pair.distance = std::sqrt(best);
    return pair;
}

float segmentTriangleDistance(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b,
                              const glm::vec3& c) {
    return closestSegmentTrianglePair(p, q, a, b, c).distance;
}

}  // namespace engine::physics_detail
