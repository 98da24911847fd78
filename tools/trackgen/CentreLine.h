// The closed centre line of a track: cubic Bezier segments through the design's knots, with
// Catmull-Rom handles, and an arc-length table so everything else can work in metres along the lap.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace trackgen {

struct BezierPoint {
    glm::vec3 leftHandle{0.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 rightHandle{0.0f};
};

// Catmull-Rom handles for a closed ring of points: each knot's handles lie along the line from its
// previous to its next point, a sixth of that distance times the tension away from the knot.
std::vector<BezierPoint> ringWithSmoothHandles(const std::vector<glm::vec3>& points, float tension);

glm::vec3 bezierPoint(const BezierPoint& from, const BezierPoint& to, float t);

class CentreLine {
public:
    CentreLine(const std::vector<glm::vec3>& points, float tension);

    double length() const { return length_; }
    size_t knotCount() const { return knots_.size(); }
    // s in metres from knot 0; wraps around the lap.
    glm::vec3 pointAt(double s) const;
    // Unit horizontal direction of travel (normal direction) at s.
    glm::vec3 forwardAt(double s) const;
    // Knot parameter at s: the segment index plus the position within it (0..1).
    double knotParameterAt(double s) const;
    // Signed horizontal curvature (1/m), positive when the line turns right.
    double curvatureAt(double s) const;
    double wrap(double s) const;

private:
    struct Sample {
        double s;
        int segment;
        double t;
    };
    Sample locate(double s) const;

    std::vector<BezierPoint> knots_;
    std::vector<Sample> table_;
    double length_ = 0.0;
};

}  // namespace trackgen
