// A rigid body: makes its object, and the solid colliders on it and below it, move under gravity,
// forces and contacts. Its position is the object's pivot, never the centre of mass: the offset
// between the two is hidden, so the object stays where the game puts it whatever the mass layout.
// After each physics step the body writes its pose to its object's transform; a transform the game
// changes between steps moves the body (a teleport that keeps the velocities).
//
// Forces and torques collect until the next step and are applied there (ForceMode.h); velocities
// read back what the last step left (plus any direct writes). Drag works per step:
// v <- v x max(0, 1 - drag x step time), after the forces; likewise the angular velocity with
// angularDrag, which is then capped at maxAngularSpeed. The gyroscopic torque is not simulated.
//
// Mass properties: the mass is spread over the solid colliders by volume. The centre of mass and
// the inertia tensor are computed from them unless set; reset* returns to the computed values.
// The inertia tensor is diagonal in the frame inertiaTensorRotation() turns out of the body frame.
//
// Template type "RigidBody": "mass" (kg, default 1), "drag" (1/s, 0), "angularDrag" (1/s, 0.05),
// "useGravity" (true), "isKinematic" (false), "continuousCollision" (false), "sleepingAllowed"
// (true), "maxAngularSpeed" (rad/s, 7), and optional "centerOfMass" [x, y, z] (metres, body frame)
// and "inertiaTensor" [x, y, z] (kg m^2); without them both are computed.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
struct WorldState;
}

class RigidBody : public Component {
public:
    static constexpr float kDefaultMaxAngularSpeed = 7.0f;  // rad/s

    RigidBody() = default;
    ~RigidBody() override;
    ComponentKind componentKind() const final { return ComponentKind::Bodies; }  // the physics relies on it (ColliderSync.cpp)

    // Pose of the pivot (the object's position and rotation).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body at once, keeping its velocities (the transform follows).
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    // Pose and velocities in one go, for respawns.
    void teleport(const glm::vec3& position, const glm::quat& rotation,
                  const glm::vec3& velocity = glm::vec3(0.0f), const glm::vec3& angularVelocity = glm::vec3(0.0f));
    // Kinematic bodies: the pose to reach by the end of the next step (pushing dynamic bodies on the way).
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    // World velocity of the centre of mass (m/s) and world angular velocity (rad/s).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    // Velocity of a world point moving with the body.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    float mass() const { return mass_; }
    // Throws std::invalid_argument unless positive and finite.
    void setMass(float kg);
    float drag() const { return drag_; }
    // 1/s; negative is 0, a NaN or infinity is refused.
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    float maxAngularSpeed() const { return maxAngularSpeed_; }
    // rad/s; infinity switches the cap off.
    void setMaxAngularSpeed(float radPerSecond);

    // Body frame (the pivot's local frame without scale).
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 inertiaTensor() const;  // kg m^2, the diagonal
    glm::quat inertiaTensorRotation() const;
    void setInertiaTensor(const glm::vec3& diagonal);
    void setInertiaTensorRotation(const glm::quat& rotation);
    void resetInertiaTensor();

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    // Driven bodies (cars, rockets) turn sleeping off so a body at rest keeps reacting to small forces.
    void setSleepingAllowed(bool allowed);
    bool isSleeping() const;
    void wakeUp();

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force at the centre of mass plus its torque about it.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    bool isInWorld() const { return record_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::BodyRecord;
    friend struct physics_detail::WorldState;

    // What the next step adds, per kind, in world axes.
    struct Pending {
        glm::vec3 force{0.0f};         // N
        glm::vec3 impulse{0.0f};       // N s
        glm::vec3 acceleration{0.0f};  // m/s^2
        glm::vec3 velocityChange{0.0f};
        glm::vec3 torque{0.0f};        // N m
        glm::vec3 angularImpulse{0.0f};
        glm::vec3 angularAcceleration{0.0f};
        glm::vec3 angularVelocityChange{0.0f};
        bool any = false;
    };

    void massPropertiesChanged();

    physics_detail::BodyRecord* record_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Pending pending_;
    // Values kept while outside a world; inside one, the world's record is the truth.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularSpeed_ = kDefaultMaxAngularSpeed;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    bool sleepingAllowed_ = true;

    bool customCenterOfMass_ = false;
    bool customInertia_ = false;
    bool customInertiaRotation_ = false;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertia_{1.0f / 6.0f};
    glm::quat inertiaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
