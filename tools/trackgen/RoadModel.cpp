/*
 * Combines the centre line with the design's width and banking into frames, and answers queries
 * about the surface. frameAt is the base: the constructor samples it into evenly spaced sections,
 * and project uses those sections as starting points for finding the nearest place on the line.
 * The design is held by reference and read on each query, so it must outlive the model.
 */
#include "trackgen/RoadModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trackgen {
namespace {

// Its slope is zero at both ends, so values blended over neighbouring segments meet without a
// kink; 0.25 gives about 0.156.
float smoothstep01(double x) {
    const double t = std::clamp(x, 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

}  // namespace

std::vector<glm::vec3> knotPositions(const TrackDesign& design) {
    std::vector<glm::vec3> points;
    for (const auto& k : design.centreLine) points.push_back(k.position);
    return points;
}

glm::vec3 RoadFrame::at(float lateral_m, float lift_m) const {
    // A positive bankSlope lowers the right side: 4 m to the right at a slope of 0.05 lies 0.2 m
    // below the centre.
    return centre + right * lateral_m + glm::vec3(0.0f, lift_m - lateral_m * bankSlope, 0.0f);
}

RoadModel::RoadModel(const TrackDesign& design) : design_(design), line_(knotPositions(design), design.handleTension) {
    const int count = std::max(8, static_cast<int>(std::lround(line_.length() / design.sectionLength_m)));
    sections_.reserve(static_cast<size_t>(count));
    // frameAt needs only design_ and line_, which are initialised before this body runs.
    for (int k = 0; k < count; ++k) sections_.push_back(frameAt(line_.length() * k / count));
}

RoadFrame RoadModel::frameAt(double s) const {
    RoadFrame f;
    f.s = line_.wrap(s);
    f.centre = line_.pointAt(f.s);
    f.forward = line_.forwardAt(f.s);
    f.right = glm::vec3(f.forward.z, 0.0f, -f.forward.x);
    // Width and banking ease from knot to knot, so a change never makes a step in the road.
    const size_t n = design_.centreLine.size();
    const double param = line_.knotParameterAt(f.s);
    // At the very end of the lap the parameter can equal n; the modulo brings it back to knot 0,
    // with a blend of 0.
    const size_t i = static_cast<size_t>(param) % n;
    const size_t j = (i + 1) % n;
    const float blend = smoothstep01(param - std::floor(param));
    const auto& a = design_.centreLine[i];
    const auto& b = design_.centreLine[j];
    const float wa = a.width_m.value_or(design_.roadWidth_m);
    const float wb = b.width_m.value_or(design_.roadWidth_m);
    f.width_m = wa + (wb - wa) * blend;
    const float bank_deg = a.banking_deg + (b.banking_deg - a.banking_deg) * blend;
    f.bankSlope = std::tan(glm::radians(bank_deg));
    return f;
}

// Works horizontally, with xz.y holding the world z. The scan over the sections picks the right
// stretch of road, and the steps then refine s from there.
RoadProjection RoadModel::project(glm::vec2 xz) const {
    double bestS = 0.0;
    float best = std::numeric_limits<float>::max();
    for (const auto& sec : sections_) {
        const float d = glm::length(glm::vec2(sec.centre.x, sec.centre.z) - xz);
        if (d < best) {
            best = d;
            bestS = sec.s;
        }
    }
    // A few Newton steps along the line find the foot of the perpendicular between sections.
    double s = bestS;
    for (int iteration = 0; iteration < 6; ++iteration) {
        const glm::vec3 c = line_.pointAt(s);
        const glm::vec3 f = line_.forwardAt(s);
        const double step = static_cast<double>((xz.x - c.x) * f.x + (xz.y - c.z) * f.z);
        // The limit of two section lengths per step keeps the search near the section found. s may
        // leave the lap here, since the line's queries wrap it.
        s += std::clamp(step, -design_.sectionLength_m * 2.0, design_.sectionLength_m * 2.0);
    }
    const RoadFrame frame = frameAt(s);
    RoadProjection p;
    p.s = frame.s;
    p.lateral_m = (xz.x - frame.centre.x) * frame.right.x + (xz.y - frame.centre.z) * frame.right.z;
    p.surfaceHeight_m = frame.at(p.lateral_m).y;
    p.distance_m = glm::length(glm::vec2(frame.centre.x, frame.centre.z) - xz);
    return p;
}

std::optional<float> RoadModel::roadHeightAt(glm::vec2 xz) const {
    const RoadProjection p = project(xz);
    const RoadFrame frame = frameAt(p.s);
    // project extends the road plane past the edges, so the width has to be tested here.
    if (std::abs(p.lateral_m) > frame.width_m * 0.5f) return std::nullopt;
    return p.surfaceHeight_m;
}

double RoadModel::smoothCurvatureAt(double s) const {
    const double window = design_.racingLine.smoothing_m;
    if (window <= 0.0) return line_.curvatureAt(s);
    constexpr int kTaps = 9;
    double sum = 0.0;
    // Nine equally weighted taps centred on s: a 40 m window samples from -20 m to +20 m in steps
    // of 5 m.
    for (int i = 0; i < kTaps; ++i) sum += line_.curvatureAt(s + window * (static_cast<double>(i) / (kTaps - 1) - 0.5));
    return sum / kTaps;
}

}  // namespace trackgen
