// One shared turn-input curve for the test cars, made from the template "TurnInputSetting" at
// the first use. Nothing in the game reads it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Curve.h"

class DEPRECATEDTurnInputSetting : public engine::Component {
public:
    static constexpr const char* kTemplate = "TurnInputSetting";

    engine::Curve turnInputCurve = engine::Curve::Constant(-20, 100, 0);

    // The shared component, made at the origin on first use (and again if it was destroyed).
    static DEPRECATEDTurnInputSetting& Instance();
    static void registerTemplate();
};
