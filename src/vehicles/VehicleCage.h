// The generic car cage "Vehicles/VehicleCage": the visible body with its wheel pivots and emitter
// anchors, and the physics body with its colliders, rigid body and wall detector. The car model's
// own parts are added by the vehicle assembly.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace VehicleCage {

inline constexpr const char* kTemplatePath = "Vehicles/VehicleCage";
inline constexpr const char* kVehicleTag = "Vehicle";
// Where "PropellorContainer" sits in the visible body (metres): the hub on the airplane's nose,
// the only model with a propeller. The propeller is made there and spins about its own origin.
inline constexpr glm::vec3 kPropellorHubPosition{0.0f, 1.0f, 2.55f};

// Fills a cage root; registered as the template recipe by registerVehicleCage().
void Build(engine::SceneObject& root);
void registerVehicleCage();

}  // namespace VehicleCage
