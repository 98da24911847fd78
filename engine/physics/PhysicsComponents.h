// Registers the physics component types for template files: "RigidBody", "BoxCollider",
// "SphereCollider", "CapsuleCollider" and "MeshCollider" (their headers list the properties).
#pragma once

namespace engine {

// Safe to call more than once.
void registerPhysicsComponents();

}  // namespace engine
