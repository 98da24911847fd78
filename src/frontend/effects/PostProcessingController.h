// The race's screen effect on "Global Volume": while the player boosts, the picture's contrast
// pulses above the volume's own; otherwise contrast and saturation ease back to the volume's.
// Both start at 0, so a race scene fades in from a flat picture within a few dozen frames.
#pragma once

#include "core/PostProcessingHooks.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class PostProcessVolume;
}

class PostProcessingController : public engine::Component, public PostProcessingHooks {
public:
    static constexpr float kEase = 0.15f;       // share of the way per rendered frame
    static constexpr float kWriteStep = 0.1f;   // smaller differences are not written
    static constexpr float kBoostContrast = 15.0f;
    static constexpr float kPulse = 5.0f;

    engine::ComponentRef<engine::PostProcessVolume> postProcessingVolume;
    // True when the volume adjusts colours at all; without that the component stays idle.
    bool colorAdjustments = false;
    float prevContrast = 0.0f, prevSaturation = 0.0f;
    float currentContrast = 0.0f, currentSaturation = 0.0f;
    bool boostActive = false;

    void StartBoostEffect() override { boostActive = true; }
    void StopBoostEffect() override { boostActive = false; }

    void onStart() override;
    // After every other per-frame update, so a boost started this frame shows this frame.
    void onLateFrame() override;
    // The frame's step, with the real time since start-up in seconds.
    void Step(double realtimeSinceStartup_s);
};
