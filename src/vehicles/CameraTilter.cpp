/*
 * Stores the tilt handed in by SetCamera, eases towards it on each active late frame and turns the
 * eased value into a limited, scaled roll that replaces the object's local one.
 */
#include "vehicles/CameraTilter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

void CameraTilter::SetCamera(bool newActive, float newDeviceTilt_DEG, float newScale) {
    active = newActive;
    deviceTilt_DEG = newDeviceTilt_DEG;
    scale = newScale;
}

float CameraTilter::CurrentRoll_DEG() const {
    if (!active) return 0.0f;
    // A smoothed tilt of 50 gives a roll of -30 degrees.
    return std::clamp(-0.6f * deviceTiltSmoothed_DEG, -kMaxRoll_DEG, kMaxRoll_DEG);
}

void CameraTilter::onLateFrame() {
    // A fixed 40 % per frame, as the phone's sensor noise was tuned against the display rate.
    if (active) deviceTiltSmoothed_DEG += (deviceTilt_DEG - deviceTiltSmoothed_DEG) * 0.4f;
    const glm::vec3 euler = engine::math::toEuler(transform().localRotation());
    transform().setLocalRotation(engine::math::fromEuler(euler.x, euler.y, CurrentRoll_DEG() * scale));
}
