// The sweep-and-slide move of CharacterController.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
constexpr int kMaxSlides = 4;  // a corner takes two; more means the capsule is wedged
}

// Any existing collider or body is kept as it is. The new capsule copies the fields as they are
// now; later changes to them affect only the sweeps in Move.
void CharacterController::onCreate() {
    if (object().getComponent<Collider>() == nullptr) object().addComponent<CapsuleCollider>(radius, height, 1, center);
    if (object().getComponent<RigidBody>() == nullptr) {
        auto& body = object().addComponent<RigidBody>();
        body.setKinematic(true);
        body.setUseGravity(false);
    }
}

RigidBody* CharacterController::ownBody() const { return object().getComponent<RigidBody>(); }

// Sweeps, stops short of the surface, and repeats with what is left of the displacement along it.
// Without a world, or with a displacement that is not finite, the object stays where it is.
int CharacterController::Move(const glm::vec3& displacement) {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    const glm::vec3 start = transform().position();
    glm::vec3 position = start;
    flags_ = None;
    grounded_ = false;
    std::vector<ControllerColliderHit> hits;

    if (world != nullptr && std::isfinite(displacement.x) && std::isfinite(displacement.y) &&
        std::isfinite(displacement.z)) {
        // Distance from the capsule's centre to each end sphere's centre: height 2 and radius 0.5
        // give 0.5. Zero makes it a sphere.
        const float half = std::max(0.0f, height * 0.5f - radius);
        // At 45 degrees this is about 0.707, and a surface is ground if its normal's y is at least
        // that.
        const float minGroundUp = std::cos(glm::radians(slopeLimit));
        const uint32_t mask = CollisionMatrix::collisionMask(object().layer());
        glm::vec3 remaining = displacement;
        for (int slide = 0; slide < kMaxSlides; ++slide) {
            const float length = glm::length(remaining);
            if (length < 1e-6f) break;
            const glm::vec3 dir = remaining / length;
            const glm::vec3 centre = position + transform().rotation() * center;
            // The sweep looks one skin width beyond the move, so a surface just past its end still
            // keeps its gap.
            const RaycastHit hit = world->capsuleCast(centre - glm::vec3(0, half, 0), centre + glm::vec3(0, half, 0),
                                                      radius, dir, length + skinWidth, mask, ownBody());
            if (!hit) {
                position += remaining;
                break;
            }
            // A hit at 0.5 with a skin of 0.02 allows 0.48. The clamp keeps a capsule already
            // inside the skin from moving backwards.
            const float travel = std::max(0.0f, hit.distance - skinWidth);
            position += dir * travel;
            if (hit.normal.y >= minGroundUp) {
                flags_ |= Below;
                grounded_ = true;
            } else if (hit.normal.y < -0.5f) {
                flags_ |= Above;
            } else {
                flags_ |= Sides;
            }
            hits.push_back({this, hit.collider, hit.point, hit.normal, dir, length});
            remaining -= dir * travel;
            // Removes the part pointing into the surface: (1, -1, 0) on flat ground leaves (1, 0,
            // 0) for the next slide.
            remaining -= hit.normal * glm::dot(remaining, hit.normal);
        }
    }

    // Position and velocity are final before the receivers run, so they see the finished move.
    transform().setPosition(position);
    const float dt = engine().time().deltaTime();
    velocity_ = dt > 0.0f ? (position - start) / dt : glm::vec3(0.0f);

    for (const auto& hit : hits) {
        if (hit.collider == nullptr) continue;
        // By index: a receiver may add components.
        for (size_t i = 0; i < object().components().size(); ++i) {
            Component* c = object().components()[i].get();
            if (c->isDestroyed()) continue;
            if (auto* receiver = dynamic_cast<ControllerColliderHitReceiver*>(c)) receiver->onControllerColliderHit(hit);
        }
    }
    return flags_;
}

}  // namespace engine
