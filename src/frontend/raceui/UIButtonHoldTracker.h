// Whether an on-screen driving button is held: true from a pointer going down on it until the
// next pointer comes up. Hidden buttons let go, so a panel switched off mid-press cannot leave
// the car braking.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class UIButtonHoldTracker : public engine::Component,
                            public engine::PointerDownHandler,
                            public engine::PointerUpHandler {
public:
    bool IsPressed = false;

    void onPointerDown(const engine::PointerEvent&) override { IsPressed = true; }
    void onPointerUp(const engine::PointerEvent&) override { IsPressed = false; }
    void onDisable() override { IsPressed = false; }
};
