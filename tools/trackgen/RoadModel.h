// The road as the generator sees it: the centre line with width and banking, sampled into
// cross-sections of equal arc length, and queries that drop a point onto the road surface.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "trackgen/CentreLine.h"
#include "trackgen/TrackDesign.h"

namespace trackgen {

struct RoadFrame {
    double s = 0.0;             // metres from the start line, normal direction
    glm::vec3 centre{0.0f};
    glm::vec3 forward{0.0f};    // horizontal unit vector, normal direction
    glm::vec3 right{0.0f};      // horizontal unit vector
    float width_m = 0.0f;
    float bankSlope = 0.0f;     // metres of drop per metre to the right

    // A point of the road plane at a lateral offset (metres to the right), `lift` metres above it.
    glm::vec3 at(float lateral_m, float lift_m = 0.0f) const;
};

struct RoadProjection {
    double s = 0.0;
    float lateral_m = 0.0f;
    float surfaceHeight_m = 0.0f;  // height of the road plane (extended beyond the edges) below the point
    float distance_m = 0.0f;       // horizontal distance from the centre line
};

class RoadModel {
public:
    explicit RoadModel(const TrackDesign& design);

    const TrackDesign& design() const { return design_; }
    const CentreLine& centreLine() const { return line_; }
    double length() const { return line_.length(); }
    RoadFrame frameAt(double s) const;
    // The cross-sections of the meshes, evenly spaced; the first stands on the start line.
    const std::vector<RoadFrame>& sections() const { return sections_; }
    double sAt(float lapFraction) const { return static_cast<double>(lapFraction) * length(); }

    // Nearest point of the centre line (horizontally) and the road plane there.
    RoadProjection project(glm::vec2 xz) const;
    // The road surface height under a point, when it lies on the road between its edges.
    std::optional<float> roadHeightAt(glm::vec2 xz) const;
    // Smoothed curvature (1/m) used by the racing line and the target speeds.
    double smoothCurvatureAt(double s) const;

private:
    const TrackDesign& design_;
    CentreLine line_;
    std::vector<RoadFrame> sections_;
};

std::vector<glm::vec3> knotPositions(const TrackDesign& design);

}  // namespace trackgen
