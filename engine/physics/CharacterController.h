// A mover for simple test cars and walkers that are not pushed by forces: Move(displacement)
// sweeps the controller's upright capsule through the world and slides it along whatever it
// meets, so it never passes into a wall or the ground. Gravity is the caller's business.
//
// When made it gives its object a capsule collider (the size below) and a kinematic rigid body
// if it has none, so triggers notice it; its own colliders never block it.
//
// Each collider met during a Move is reported to the object's components that implement
// ControllerColliderHitReceiver, with the other collider.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class CapsuleCollider;
class CharacterController;
class Collider;
class RigidBody;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // the other collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

class ControllerColliderHitReceiver {
public:
    virtual ~ControllerColliderHitReceiver() = default;
    virtual void onControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

class CharacterController : public Component {
public:
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;      // metres
    float height = 2.0f;      // metres, caps included
    glm::vec3 center{0.0f};   // capsule centre in the object's frame (metres)
    float slopeLimit = 45.0f; // degrees: steeper ground counts as a wall
    float skinWidth = 0.02f;  // metres kept between the capsule and what it touches

    // Moves by `displacement` (world, metres) as far as the world allows, sliding along
    // surfaces; returns where it touched (CollisionFlags).
    int Move(const glm::vec3& displacement);

    // Touched ground below during the last Move.
    bool isGrounded() const { return grounded_; }
    // The last Move's displacement over the frame (or step) time it ran in (m/s).
    glm::vec3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

    void onCreate() override;

private:
    RigidBody* ownBody() const;

    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
    int flags_ = None;
};

}  // namespace engine
