// The base of the collider components: a shape on an object that the physics world collides,
// casts rays against and reports trigger and contact events for.
//
// A solid collider on an object with a RigidBody, or below one in the hierarchy, is part of that
// body (a compound of all of them); without a body it is static. A trigger collider takes part in
// no contact, it only reports onTriggerEnter/onTriggerExit. Its object's layer decides what it
// collides with (CollisionMatrix) and which ray casts see it. The collider follows its object's
// transform, scale included; moving a static collider is fine but costs an update of the world.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
struct WorldState;
}

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    ~Collider() override;
    virtual Shape shape() const = 0;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material) { material_ = material; }
    // The shape's centre in its object's local frame (metres, before scale).
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    // The body this collider belongs to; null when static (or not in a world).
    RigidBody* attachedRigidBody() const;
    // In the world and colliding.
    bool isInWorld() const { return record_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    // Derived setters call this when the shape's size changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::ColliderRecord;
    friend struct physics_detail::WorldState;

    physics_detail::ColliderRecord* record_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    PhysicMaterial material_;
    glm::vec3 center_{0.0f};
    bool trigger_ = false;
};

}  // namespace engine
