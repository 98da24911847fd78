// The generic car cage "Vehicles/VehicleCage": the visible body with its wheel pivots and emitter
// anchors, and the physics body with its colliders, rigid body and wall detector. The car model's
// own parts are added by the vehicle assembly.
#pragma once

namespace engine {
class SceneObject;
}

namespace VehicleCage {

inline constexpr const char* kTemplatePath = "Vehicles/VehicleCage";
inline constexpr const char* kVehicleTag = "Vehicle";

// Fills a cage root; registered as the template recipe by registerVehicleCage().
void Build(engine::SceneObject& root);
void registerVehicleCage();

}  // namespace VehicleCage
