/*
 * Shakes its object by a damped spring chasing random targets, run late in the frame while
 * SetShake has it active.
 */
#include "vehicles/CameraShaker.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void CameraShaker::SetShake(bool newActive, float newBoostFactor, float speed, float newScale) {
    active = newActive;
    boostFactor = newBoostFactor;
    targetSpeed = speed;
    scale = newScale;
}

void CameraShaker::onLateFrame() {
    if (!active) return;
    const float dt = engine().time().frameDeltaTime;
    const glm::vec3 amplitude(7.0f, 7.0f, 0.1f);  // metres, before the spring pulls it back
    const glm::vec3 local = transform().localPosition();
    for (int axis = 0; axis < 3; ++axis) {
        const float wanted = (random_.value() - 0.5f) * amplitude[axis];
        // Pull towards the target, less damping by the current velocity.
        velocity[axis] = ((wanted - local[axis]) * 10.0f - velocity[axis] * 5.0f) * dt;
    }
    // Replaces the offset instead of adding to it, so the shake cannot drift away.
    transform().setLocalPosition(velocity * dt * scale);
}
