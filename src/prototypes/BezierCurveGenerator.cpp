/*
 * Builds the curve on demand and remembers a failure, so a resource that does not read is tried
 * and logged once, not on every call.
 */
#include "prototypes/BezierCurveGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

BezierCurve* BezierCurveGenerator::GetBezierCurve() {
    if (_bezierCurve || failed_) return _bezierCurve.get();
    try {
        _bezierCurve = BezierCurve::GenerateFromFile(bezierCurvePath, object().transform().position(), 100, 3, true);
    } catch (const std::exception& e) {
        failed_ = true;
        engine::Log::error("BezierCurveGenerator: {}", e.what());
    }
    return _bezierCurve.get();
}
