/*
 * Casts a ray along the car's own down direction from four corners each physics step and pushes
 * the body up at every corner that finds ground.
 */
#include "prototypes/TestCarControlForceAtPoint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/GroundRay.h"

void TestCarControlForceAtPoint::onCreate() { body_ = object().getComponent<engine::RigidBody>(); }

void TestCarControlForceAtPoint::onFixedStep() {
    if (body_ == nullptr) return;
    const glm::vec3 points[] = {{0.5f, 0.76f, 1.0f}, {-0.5f, 0.76f, 1.0f}, {0.5f, 0.76f, -1.0f}, {-0.5f, 0.76f, -1.0f}};
    const glm::vec3 down = -transform().up();
    for (const glm::vec3& local : points) {
        const glm::vec3 point = transform().transformPoint(local);
        const engine::RaycastHit ground = GroundRay::below(point, down, kRayLength_m, body_);
        if (!ground) continue;
        // The lower limit gives any hit at least 5000 N, which covers distances from 0.25 m to the
        // ray's end; at 0.1 m it is 6500 N.
        const float compression = std::clamp(0.75f - ground.distance, 0.5f, 1.0f);
        engine::Log::info("Kompression = {}", compression);
        body_->addForceAtPosition(transform().up() * compression * kSpringForce_N, point);
    }
}
