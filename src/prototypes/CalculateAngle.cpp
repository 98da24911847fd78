/*
 * Measures a heading error on the ground plane: both directions lose their height part before the
 * signed angle is taken, so a target above or below gives the same angle as one at the same
 * height.
 */
#include "prototypes/CalculateAngle.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Angles.h"
#include "engine/math/Constants.h"
#include "engine/render/DebugDraw.h"

float CalculateAngle::CalculateNormalizedAngeleToCheckpoint(const glm::vec3& pos1, const glm::vec3& pos2,
                                                            const glm::vec3& lookVector) {
    const glm::vec3 look(lookVector.x, 0.0f, lookVector.z);
    const glm::vec3 toTarget(pos2.x - pos1.x, 0.0f, pos2.z - pos1.z);
    engine::DebugDraw::ray(pos1, look * 10.0f, {1, 0, 0, 1});
    const float length = glm::length(toTarget);
    // A target straight above or below has length 0 here; dividing by it would give NaN.
    engine::DebugDraw::ray(pos1, (length > 0.0f ? toTarget / length : toTarget) * 10.0f, {0, 1, 0, 1});
    return engine::math::signedAngle(look, toTarget, engine::math::kUp);
}

void CalculateAngle::onFrame() {
    engine::SceneObject* target = engine().resolve(cp);
    // While the target does not resolve, lastAngle_ keeps its last value.
    if (target == nullptr) return;
    const engine::Transform& t = object().transform();
    lastAngle_ = CalculateNormalizedAngeleToCheckpoint(t.position(), target->transform().position(), t.forward());
    engine::Log::info("CalculateAngle: {}", lastAngle_);
}
