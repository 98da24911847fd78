/*
 * Rates a car against its race's ideal line and gives the rule-based driver three signed numbers.
 * Analyse() gathers the spline, the progress on it and the car's pose and hands them to three
 * helpers, which keep no state and can be called alone. Distance and heading are worked out on the
 * ground plane (x, z), so height plays no part in them.
 */
#include "prototypes/KI_IdealLine.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/BezierSpline.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/VehicleBaseControl.h"

// A car exactly on the line also gets zeros, so callers must test hadError before they use the
// desires.
KI_IdealLine::Result KI_IdealLine::Analyse(const VehicleBaseControl& car) {
    Result error;
    error.hadError = true;
    const RaceParticipant* p = car.raceParticipant;
    if (car.rigidbody == nullptr || p == nullptr || p->currentRace == nullptr || p->currentBezierSpline == nullptr)
        return error;
    const auto& curves = p->currentRace->bezierCurves;
    const auto line = curves.find(p->currentBezierCurveOption);
    if (line == curves.end() || !line->second) return error;
    const BezierSpline& s = *p->currentBezierSpline;
    const float t = p->currentBezierInterpolation;
    const glm::vec3 tangent = BezierSpline::EstimateNormal(t, s);
    const engine::Transform& body = car.rigidbody->object().transform();
    // w = 0 turns the axis without moving it; any scale left in it is divided out in
    // CalculateDesire_Normals().
    const glm::vec3 carForward = glm::vec3(body.localToWorld() * glm::vec4(0, 0, 1, 0));
    Result r;
    r.desire_Track_Curvature = CalculateDesire_Curvature(s, t);
    r.desire_Track_Distance = CalculateDesire_Distance(s, t, tangent, body.position(), kTrackWidth_m);
    r.desire_Track_Normal = CalculateDesire_Normals(carForward, tangent);
    return r;
}

// At 0.99 the look-ahead is 1.02, so the curvature is read at 0.02 on the next spline; without a
// next one, 1.02 is passed on as it is.
float KI_IdealLine::CalculateDesire_Curvature(const BezierSpline& currentSpline, float interpolation) {
    const float ahead = interpolation + 0.03f;
    if (ahead > 1.0f && currentSpline.NextSpline != nullptr)
        return BezierSpline::EstimateCurvature(ahead - 1.0f, *currentSpline.NextSpline);
    return BezierSpline::EstimateCurvature(ahead, currentSpline);
}

float KI_IdealLine::CalculateDesire_Distance(const BezierSpline& spline, float progress, const glm::vec3& normalTrack,
                                             const glm::vec3& carPosition, float trackWidth) {
    const glm::vec3 p3 = BezierSpline::GetPointAtInterpolationValue(progress, spline);
    const glm::vec2 P(p3.x, p3.z), dir(normalTrack.x, normalTrack.z), car(carPosition.x, carPosition.z);
    const glm::vec2 A = P + dir, B = P - dir;
    const glm::vec2 ab = A - B;
    const float span = glm::length(ab);
    if (span <= 0.0f) return 0.0f;
    const glm::vec2 ca = car - A, cb = car - B;
    const float cross = std::abs(ca.x * cb.y - ca.y * cb.x);
    // A and B lie on the tangent, so cross / span is the car's distance from it. A width of 40
    // gives the divisor 18: 9 m off is 0.5, and from 18 m on it stays at 1. The width must be over
    // 4.
    const float e = std::min(cross / span / ((trackWidth - 4.0f) / 2.0f), 1.0f);
    const glm::vec2 toCar = car - B;
    return ab.x * toCar.y - ab.y * toCar.x < 0.0f ? -e : e;
}

float KI_IdealLine::CalculateDesire_Normals(const glm::vec3& currentNormalCar, const glm::vec3& currentNormalTrack) {
    const float length = glm::length(currentNormalCar);
    const glm::vec3 car = length > 1e-5f ? currentNormalCar / length : glm::vec3(0.0f);
    const glm::vec2 a(car.x, car.z), b(currentNormalTrack.x, currentNormalTrack.z);
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // The clamp keeps rounding from pushing the cosine out of acos's range, which would give NaN.
    // Across the line the result is 1 in size, against its direction 2.
    const float angle = denominator < 1e-15f ? 0.0f
                                             : glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)));
    const float result = angle / 90.0f;
    return currentNormalTrack.x * car.z < car.x * currentNormalTrack.z ? -result : result;
}
