/*
 * Hooks the racing car to its collision detector at start, puts it at rest at a given pose, and
 * switches it into and out of the swimming mode, remembering the mode to return to.
 */
#include "vehicles/VehicleBaseControl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/CollisionDetector.h"
#include "vehicles/DrivingTime.h"

void VehicleBaseControl::RunStart() {
    Vehicle::RunStart();
    if (auto* detector = rigidbody->object().getComponent<CollisionDetector>()) detector->vehicle = this;
}


void VehicleBaseControl::Respawn(const glm::vec3& position, const glm::quat& rotation) {
    rigidbody->teleport(position, rotation, glm::vec3(0.0f), glm::vec3(0.0f));
    auto& s = physicsState;
    s.isRocketSpinning = false;
    s.drifting = false;
    s.drift_timeStart = -1;
    s.drift_timeEnd = DrivingTime::Now();
    s.drift_phi_Current = 0.0f;
    s.set_acceleration_displayed(0.0f);
    s.divingIntoWater = false;
    s.accelerationStateForAudio = AccelerationState::IDLE;
    s.slidingAfterLanding = false;
}

void VehicleBaseControl::EnableWaterPhysics(float waterLevel) {
    // A second call while swimming must not overwrite the saved mode with SWIMMING, or leaving the
    // water would never end the swimming.
    if (mode == Mode::SWIMMING) return;
    modeBeforeEnteringWater = mode;
    physicsState.waterLevel = waterLevel;
    mode = Mode::SWIMMING;
    rigidbody->setUseGravity(false);
    physicsState.divingIntoWater = true;
}

// Needs an earlier EnableWaterPhysics: without one it sets whatever mode was saved last, STANDING
// at first.
void VehicleBaseControl::DisableWaterPhysics() {
    mode = modeBeforeEnteringWater;
    rigidbody->setUseGravity(true);
}

void VehicleBaseControl::ApplyRacingInertia() {
    rigidbody->setInertiaTensor({1917.69f, 10299.351f, 384.85f});
    glm::vec3 com = rigidbody->centerOfMass();
    com.y = 0.7f;
    rigidbody->setCenterOfMass(com);
}
