// Puts a game car for the player's keys into a test bench and points the race camera at it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "vehicles/AvailableVehicles.h"

class VehicleBaseControl;

namespace testbench {

// Null when the car could not be made.
VehicleBaseControl* spawnPlayerTestCar(AvailableVehicles which, const glm::vec3& position, const glm::quat& rotation);

}  // namespace testbench
