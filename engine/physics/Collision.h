// What onContactBegin/onContactEnd receive: the other side of a contact between two solid colliders.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position on the other collider's surface
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider toward this one
    float separation = 0.0f; // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider (never null)
    RigidBody* rigidBody = nullptr;  // the other collider's body; null for a static collider
    std::vector<ContactPoint> contacts;  // empty for onContactEnd
    // The other body's velocity minus this side's, m/s, at their centres of mass (static sides count as 0);
    // for onContactBegin as they met, before the step's contact response.
    glm::vec3 relativeVelocity{0.0f};
    // Sum of the impulses the solver applied at the contacts in the step, newton seconds, pushing this side.
    glm::vec3 impulse{0.0f};

    SceneObject& object() const;  // the other collider's object
    const std::string& tag() const;
};

}  // namespace engine
