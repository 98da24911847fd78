/*
 * Turns a ring of points into a closed smooth curve that callers address by distance along the
 * lap. The constructor builds the knots first, then a table of summed chord lengths over them. A
 * query wraps its distance and has locate turn it into a segment and a position within it.
 * Direction and curvature are finite differences on top of pointAt, so they need no special case
 * where the lap closes.
 */
#include "trackgen/CentreLine.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {
constexpr int kSamplesPerSegment = 256;
}

std::vector<BezierPoint> ringWithSmoothHandles(const std::vector<glm::vec3>& points, float tension) {
    const size_t n = points.size();
    std::vector<BezierPoint> ring(n);
    for (size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping below zero at i = 0.
        const glm::vec3& prev = points[(i + n - 1) % n];
        const glm::vec3& next = points[(i + 1) % n];
        const glm::vec3 handle = (next - prev) * (tension / 6.0f);
        ring[i] = {points[i] - handle, points[i], points[i] + handle};
    }
    return ring;
}

glm::vec3 bezierPoint(const BezierPoint& from, const BezierPoint& to, float t) {
    const float u = 1.0f - t;
    return from.centre * (u * u * u) + from.rightHandle * (3.0f * u * u * t) + to.leftHandle * (3.0f * u * t * t) +
           to.centre * (t * t * t);
}

CentreLine::CentreLine(const std::vector<glm::vec3>& points, float tension)
    : knots_(ringWithSmoothHandles(points, tension)) {
    const size_t n = knots_.size();
    table_.reserve(n * kSamplesPerSegment + 1);
    double s = 0.0;
    glm::vec3 last = knots_[0].centre;
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            const double t = static_cast<double>(k) / kSamplesPerSegment;
            const glm::vec3 p = bezierPoint(knots_[i], knots_[(i + 1) % n], static_cast<float>(t));
            s += glm::length(p - last);
            last = p;
            table_.push_back({s, static_cast<int>(i), t});
        }
    }
    s += glm::length(knots_[0].centre - last);
    // The closing entry puts t = 1 of the last segment at the full length, so distances after the
    // last regular sample still have an upper neighbour to interpolate towards.
    table_.push_back({s, static_cast<int>(n - 1), 1.0});
    length_ = s;
    table_[0].s = 0.0;
}

double CentreLine::wrap(double s) const {
    double w = std::fmod(s, length_);
    // fmod keeps the sign of s: on a 1000 m lap, -30 stays -30 and becomes 970 here.
    if (w < 0.0) w += length_;
    return w;
}

CentreLine::Sample CentreLine::locate(double s) const {
    s = wrap(s);
    auto it = std::upper_bound(table_.begin(), table_.end(), s, [](double v, const Sample& x) { return v < x.s; });
    if (it == table_.begin()) return table_.front();
    // Adding length_ to a tiny negative remainder can round to length_ itself, which lands here
    // with t = 1.
    if (it == table_.end()) return table_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const double f = b.s > a.s ? (s - a.s) / (b.s - a.s) : 0.0;
    // Here b is t = 0 of the next segment, so the interpolation aims at 1 instead: halfway on from
    // a.t = 0.75 gives 0.875, not 0.375.
    if (b.segment != a.segment) return {s, a.segment, a.t + f * (1.0 - a.t)};
    return {s, a.segment, a.t + f * (b.t - a.t)};
}

glm::vec3 CentreLine::pointAt(double s) const {
    const Sample where = locate(s);
    const size_t n = knots_.size();
    return bezierPoint(knots_[static_cast<size_t>(where.segment)], knots_[(static_cast<size_t>(where.segment) + 1) % n],
                       static_cast<float>(where.t));
}

glm::vec3 CentreLine::forwardAt(double s) const {
    const glm::vec3 d = pointAt(s + 0.25) - pointAt(s - 0.25);
    const glm::vec3 flat(d.x, 0.0f, d.z);
    const float len = glm::length(flat);
    return len > 1e-6f ? flat / len : glm::vec3(0, 0, 1);
}

double CentreLine::knotParameterAt(double s) const {
    const Sample where = locate(s);
    return where.segment + where.t;
}

// Heading change over the 4 m around s, divided by that distance: 0.08 rad gives 0.02 1/m, a
// radius of 50 m.
double CentreLine::curvatureAt(double s) const {
    constexpr double h = 2.0;
    const glm::vec3 a = forwardAt(s - h);
    const glm::vec3 b = forwardAt(s + h);
    // Left-handed, y up: turning from +z toward +x (a right turn) gives a positive cross term.
    const double turn = std::atan2(static_cast<double>(a.z * b.x - a.x * b.z), static_cast<double>(a.x * b.x + a.z * b.z));
    return turn / (2.0 * h);
}

}  // namespace trackgen
