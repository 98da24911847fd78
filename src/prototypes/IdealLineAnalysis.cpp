/*
 * Computes the driver's inputs from the car's pose and speed. Analyse finds the closest spline,
 * estimates how far along it the car is, and derives curvature, distance, heading and braking
 * values from that one spot. The spline index and interpolation value are kept in public fields
 * after each successful call.
 */
#include "prototypes/IdealLineAnalysis.h"

#include <glm/glm.hpp>

#include "core/BezierCurve.h"
#include "core/BezierKnot.h"
#include "core/BezierSpline.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/KI_IdealLine.h"

IdealLineAnalysis::IdealLineAnalysis(engine::RigidBody* body, const DEPRECATEDVehicle* model)
    : rigidbody(body), vehicle(model) {}

float IdealLineAnalysis::GetDesire_Brake_NextBrakePoint(const BezierSpline& s, float v) {
    const float w = s.EndKnot ? s.EndKnot->Weight : 0.0f;
    // Braking distance from (v² - w²) / (2 · 10), plus 2 percent. At 30 m/s with a target of 20
    // this gives 500 · 1.02 / 20 = 25.5 m, so the answer is 1. A car at or below the target gets
    // zero or a negative distance and the answer 0. Without an end knot the target is 0, and
    // anything above about 1.4 m/s asks for braking.
    const float x = (v * v - w * w) * 1.02f / 20.0f;
    return x > 0.1f ? 1.0f : 0.0f;
}

IdealLineAnalysis::IdealLineAnalysisResult IdealLineAnalysis::Analyse(const engine::Transform& currentTransform) {
    IdealLineAnalysisResult result;
    if (vehicle == nullptr || rigidbody == nullptr || idealCurve == nullptr) {
        // The other fields stay 0 on an error, which also looks like a valid reading, so callers
        // must test error first.
        result.error = true;
        return result;
    }
    const glm::vec3 position = currentTransform.position();
    BezierSpline* s = idealCurve->FindClosestSpline_ByCheckingAllSplines(position);
    if (s == nullptr) {
        result.error = true;
        return result;
    }
    // The search yields only a pointer, so the index is recovered by comparing addresses.
    for (size_t i = 0; i < idealCurve->splines.size(); ++i)
        if (idealCurve->splines[i].get() == s) lastKnownSplineIndex = static_cast<int32_t>(i);
    lastKnownInterpolation = s->EstimateInterpolationValue(position, false);
    const float t = lastKnownInterpolation;
    const glm::vec3 tangent = BezierSpline::EstimateNormal(t, *s);
    const glm::vec3 carForward = currentTransform.forward();
    result.desire_Track_Curvature = KI_IdealLine::CalculateDesire_Curvature(*s, t);
    result.desire_Track_Distance = KI_IdealLine::CalculateDesire_Distance(*s, t, tangent, position, kTrackWidth_m);
    result.desire_Track_Normal = KI_IdealLine::CalculateDesire_Normals(carForward, tangent);
    result.desire_Brake_NextBrakePoint = GetDesire_Brake_NextBrakePoint(*s, glm::length(rigidbody->velocity()));
    return result;
}
