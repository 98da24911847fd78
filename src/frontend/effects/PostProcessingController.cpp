/*
 * Eases a running contrast and saturation once per late frame and copies them to the volume. The
 * values read from the volume in onStart are the resting point; a boost moves only the contrast
 * target, and saturation holds still until the boost ends.
 */
#include "frontend/effects/PostProcessingController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PostProcessVolume.h"

void PostProcessingController::onStart() {
    engine::PostProcessVolume* volume = object().getComponent<engine::PostProcessVolume>();
    postProcessingVolume = volume;
    colorAdjustments = volume != nullptr && volume->colourAdjustments;
    if (!colorAdjustments) return;
    // Read before Step() first writes to the volume; later the volume holds eased values, not its
    // own.
    prevContrast = volume->contrast;
    prevSaturation = volume->saturation;
}

void PostProcessingController::onLateFrame() { Step(engine().time().realtimeSinceStartup()); }

void PostProcessingController::Step(double realtimeSinceStartup_s) {
    engine::PostProcessVolume* volume = postProcessingVolume.get();
    if (!colorAdjustments || !volume) return;
    if (boostActive) {
        // The argument wraps at 360 as a number of radians, not degrees: the pulse jumps once
        // every 90 s, a one-frame flicker while boosting that is kept as tuned.
        const double phase = std::fmod(4.0 * realtimeSinceStartup_s, 360.0);
        // With a resting contrast of 10 the target swings between 20 and 30.
        const float target = prevContrast + kBoostContrast + kPulse * static_cast<float>(std::sin(phase));
        // Each frame covers 15% of what is left: towards 25 from 0 it goes to 3.75, then about
        // 6.94. The speed therefore follows the frame rate.
        currentContrast += (target - currentContrast) * kEase;
    } else {
        currentSaturation += (prevSaturation - currentSaturation) * kEase;
        currentContrast += (prevContrast - currentContrast) * kEase;
    }
    // Easing approaches its target ever more slowly, so the volume may stay up to 0.1 away from
    // the running value.
    if (std::fabs(volume->contrast - currentContrast) > kWriteStep) volume->contrast = currentContrast;
    if (std::fabs(volume->saturation - currentSaturation) > kWriteStep) volume->saturation = currentSaturation;
}
