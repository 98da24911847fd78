/*
 * Evaluates one cubic segment between two knots and keeps samples of it, so that positions can be
 * matched to it cheaply. Subdivide renews both sample lists, the lengths between the fine samples
 * and the sphere around the coarse ones together, because they must stay in step.
 * EstimateInterpolationValue leads from a position to a parameter between 0 and 1 using the fine
 * samples; direction and bend go the other way, evaluating the cubic close to a given parameter.
 * The knots are borrowed and must outlive the segment.
 */
#include "core/BezierSpline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/BezierDebugDraw.h"
#include "core/BezierKnot.h"

namespace {

// Below this a length counts as zero: knots or handles placed on top of each other.
constexpr float kDegenerateLength = 1e-6f;

// Height is left out, so a position above or below the line is matched by its place on the ground
// plane alone.
float horizontalSqrDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The end points are copied from the knots, so neighbouring segments share exactly the same point.
// With inner = 3 the parameters are 0, 0.25, 0.5, 0.75 and 1, five samples in all; a negative
// count acts as 0.
std::vector<glm::vec3> sample(const BezierSpline& spline, int inner) {
    inner = std::max(inner, 0);
    std::vector<glm::vec3> points;
    points.reserve(static_cast<size_t>(inner) + 2);
    points.push_back(spline.StartKnot->Center);
    for (int i = 1; i <= inner; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(inner + 1);
        points.push_back(BezierSpline::GetPointAtInterpolationValue(t, spline));
    }
    points.push_back(spline.EndKnot->Center);
    return points;
}

// The middle of the samples' box, and the farthest sample from it with a little to spare (the
// searches compare against it with float rounding on both sides).
void boundReduced(BezierSpline& spline) {
    const std::vector<glm::vec3>& points = spline.SubPointsReducedResolution;
    if (points.empty()) {
        spline.reducedCentre = glm::vec3(0.0f);
        spline.reducedRadius = 0.0f;
        return;
    }
    glm::vec3 low = points.front(), high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    spline.reducedCentre = 0.5f * (low + high);
    float radius = 0.0f;
    for (const glm::vec3& p : points) radius = std::max(radius, glm::distance(p, spline.reducedCentre));
    spline.reducedRadius = radius * 1.001f + 1e-3f;
}

}  // namespace

// Until Subdivide is called the segment is sampled as one straight chord, with length and bounds
// to match.
std::unique_ptr<BezierSpline> BezierSpline::GenerateFromKnots(BezierCurve* curve, BezierKnot* startKnot,
                                                              BezierKnot* endKnot, int32_t index) {
    auto spline = std::make_unique<BezierSpline>();
    spline->Curve = curve;
    spline->Index = index;
    spline->StartKnot = startKnot;
    spline->EndKnot = endKnot;
    spline->SubPoints = {startKnot->Center, endKnot->Center};
    spline->SubPointsReducedResolution = spline->SubPoints;
    boundReduced(*spline);
    const float length = glm::distance(startKnot->Center, endKnot->Center);
    spline->SubDistances = {length};
    spline->totalLengthOfSpline = length;
    return spline;
}

void BezierSpline::Subdivide(int howManySubpoints, int howManySubpointsAtReducedResolution) {
    SubPoints = sample(*this, howManySubpoints);
    SubDistances.clear();
    totalLengthOfSpline = 0.0f;
    // SubDistances[i] lies between samples i and i + 1, so the list is one shorter than SubPoints;
    // EstimateInterpolationValue relies on that pairing.
    for (size_t i = 1; i < SubPoints.size(); ++i) {
        const float d = glm::distance(SubPoints[i - 1], SubPoints[i]);
        SubDistances.push_back(d);
        totalLengthOfSpline += d;
    }
    SubPointsReducedResolution = sample(*this, howManySubpointsAtReducedResolution);
    boundReduced(*this);
}

glm::vec3 BezierSpline::GetPointAtInterpolationValue(float t, const BezierSpline& spline) {
    // Weights in double, as the line's writer computed them, so both sides sample the same points.
    const double u = 1.0 - static_cast<double>(t);
    const double td = static_cast<double>(t);
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
    const float w0 = static_cast<float>(std::pow(u, 3.0));
    const float w1 = static_cast<float>(3.0 * std::pow(u, 2.0) * td);
    const float w2 = static_cast<float>(3.0 * u * std::pow(td, 2.0));
    const float w3 = static_cast<float>(std::pow(td, 3.0));
    return w0 * spline.StartKnot->Center + w1 * spline.StartKnot->RightHandle + w2 * spline.EndKnot->LeftHandle +
           w3 * spline.EndKnot->Center;
}

float BezierSpline::EstimateInterpolationValue(const glm::vec3& position, bool drawItOnSpline) const {
    const size_t count = SubPoints.size();
    if (count < 2 || SubDistances.empty()) return 0.0f;

    std::vector<float> sqr(count);
    size_t nearest = 0;
    for (size_t i = 0; i < count; ++i) {
        sqr[i] = horizontalSqrDistance(position, SubPoints[i]);
        if (sqr[i] < sqr[nearest]) nearest = i;
    }

    // a becomes the first sample of the span to project onto; the two end samples have only one
    // span to offer. In between, squared distances of 5 before and 4.5 after still pick the
    // earlier span, as 5 < 1.2 * 4.5 = 5.4.
    size_t a = 0;
    if (nearest == 0) {
        a = 0;
    } else if (nearest == count - 1) {
        a = nearest - 1;
    } else {
        // The 1.2 leans toward the earlier span, so a car between two samples is not put ahead.
        a = sqr[nearest - 1] < 1.2f * sqr[nearest + 1] ? nearest - 1 : nearest;
    }

    const glm::vec3& from = SubPoints[a];
    const glm::vec3& to = SubPoints[a + 1];
    const float px = to.x - from.x;
    const float pz = to.z - from.z;
    const float spanSqr = px * px + pz * pz;
    float along = 0.0f;  // metres from sample a to the projection, never negative
    glm::vec3 projection = from;
    // A vertical or zero-length span has no horizontal direction; the position then sits at its start.
    if (spanSqr > kDegenerateLength * kDegenerateLength) {
        const float s = ((position.x - from.x) * px + (position.z - from.z) * pz) / spanSqr;
        projection = glm::vec3(from.x + s * px, from.y, from.z + s * pz);
        along = std::abs(s) * std::sqrt(spanSqr);
    }

    // Each span covers an equal share of t, whatever its length. With 5 samples, a = 2 and 3 m
    // along a level 10 m span, t = 2/4 + 0.3/4 = 0.575.
    const float spans = static_cast<float>(SubDistances.size());
    float t = static_cast<float>(a) / static_cast<float>(count - 1);
    if (a < SubDistances.size() && SubDistances[a] > kDegenerateLength) t += along / SubDistances[a] / spans;
    t = std::clamp(t, 0.0f, 1.0f);

    if (drawItOnSpline) {
        BezierDebugDraw::Line(projection, projection + glm::vec3(0.0f, 1000.0f, 0.0f), glm::vec4(0, 1, 0, 1), 0.1f);
        BezierDebugDraw::Line(glm::vec3(from.x, 1.0f, from.z), glm::vec3(to.x, 1.0f, to.z),
                              glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 0.1f);
    }
    return t;
}

// Gives the unit direction of travel, taken from a short chord around t that is cut off at the
// segment's ends. The negated length test also turns a result that is not a number into the zero
// vector.
glm::vec3 BezierSpline::EstimateNormal(float t, const BezierSpline& spline) {
    const glm::vec3 before = GetPointAtInterpolationValue(std::max(t - 0.005f, 0.0f), spline);
    const glm::vec3 after = GetPointAtInterpolationValue(std::min(t + 0.005f, 1.0f), spline);
    const glm::vec3 d = after - before;
    const float length = glm::length(d);
    if (!(length > 1e-5f)) return glm::vec3(0.0f);
    return d / length;
}

float BezierSpline::EstimateCurvature(float t, const BezierSpline& spline) {
    const glm::vec3 qMinus = GetPointAtInterpolationValue(std::max(t - 0.01f, 0.0f), spline);
    const glm::vec3 q = GetPointAtInterpolationValue(t, spline);
    const glm::vec3 qPlus = GetPointAtInterpolationValue(std::min(t + 0.01f, 1.0f), spline);
    // c is a horizontal cross product, so its sign tells the side of the bend. For points (0, 0),
    // (1, 0.01) and (2, 0) in x and z, c = 0.02 and chordSqr = 4, giving 40 * 0.02 / 4 = 0.2; the
    // size is capped at 1.
    const float c = (qPlus.x - qMinus.x) * (q.z - qMinus.z) - (qPlus.z - qMinus.z) * (q.x - qMinus.x);
    const float chordSqr = horizontalSqrDistance(qPlus, qMinus);
    // A vertical or standing span has no horizontal bend to speak of.
    if (!(chordSqr > kDegenerateLength * kDegenerateLength)) return 0.0f;
    const float magnitude = std::min(std::abs(40.0f * c / chordSqr), 1.0f);
    // Keeps a straight stretch from returning negative zero.
    if (magnitude == 0.0f) return 0.0f;
    return c > 0.0f ? magnitude : -magnitude;
}

void BezierSpline::DrawForDebug(const glm::vec4& colorKnots, const glm::vec4& colorBetweenKnots,
                                float displayTimeSeconds) const {
    if (!BezierDebugDraw::HasSink()) return;
    // Stops at 0.99 because the end knot is step 0 of the following segment, which draws it in the
    // knot colour.
    for (int step = 0; step < 100; ++step) {
        const float t = static_cast<float>(step) * 0.01f;
        const glm::vec3 p = GetPointAtInterpolationValue(t, *this);
        const bool atKnot = step == 0;
        BezierDebugDraw::Line(p, p + glm::vec3(0.0f, atKnot ? 4.0f : 2.0f, 0.0f), atKnot ? colorKnots : colorBetweenKnots,
                              displayTimeSeconds);
    }
}
