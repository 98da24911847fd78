// The result of a ray cast: whether it hit, where, the surface normal, the distance along the ray
// and the collider (with its object, tag and body) that was hit.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// Whether ray casts see trigger colliders: the world's setting, never, or always.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

struct RaycastHit {
    bool hit = false;
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray
    float distance = 0.0f;   // metres from the ray's origin
    Collider* collider = nullptr;
    int triangleIndex = -1;  // the triangle hit on a mesh collider, else -1

    explicit operator bool() const { return hit; }
    SceneObject* object() const;     // the hit collider's object; null without a hit
    RigidBody* rigidBody() const;    // the hit collider's body; null for a static collider
    const std::string& tag() const;  // the hit object's tag; empty without a hit
};

}  // namespace engine
