// Shows an ideal line in a scene: built once from a text resource with the component's position
// as origin (100 sub-points per segment, 3 at reduced resolution) and drawn in the debug view.
#pragma once

#include <memory>
#include <string>

#include "core/BezierCurve.h"
#include "engine/core/Component.h"

class BezierCurveGenerator : public engine::Component {
public:
    std::string bezierCurvePath = "Maps/Alpha_Map_005/BezierCurve_Direction_0_Option_0";
    std::unique_ptr<BezierCurve> _bezierCurve;

    // The line, built on the first call; null (with an error) when the resource does not read.
    BezierCurve* GetBezierCurve();
    void onStart() override { GetBezierCurve(); }

private:
    bool failed_ = false;
};
