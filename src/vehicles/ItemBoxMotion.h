// The turning and bobbing of a pick-up box's model, so a box reads as something to drive through.
// Only the model moves: the box's trigger stays where the track put it. Template type
// "ItemBoxMotion" (no properties); it sits on the box's "Model".
#pragma once

#include "engine/core/Component.h"

class ItemBoxMotion : public engine::Component {
public:
    static constexpr const char* kTypeName = "ItemBoxMotion";
    static constexpr float kTurn_DEG_PER_S = 90.0f;
    static constexpr float kBob_M = 0.15f;      // up and down from where the model was placed
    static constexpr float kBobPeriod_S = 1.6f;

    static void registerItemBoxMotionComponent();

    void onStart() override;
    void onFrame() override;

private:
    float restHeight_ = 0.0f;
};
