// The one force and torque of a grounded car's physics step, summed from its terms.
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleTools.h"

// Decides which physics owns the car in this step. A rocket spin comes first, then a landing
// slide, and either one sets the force and torque alone and ends the step; otherwise the drift
// state is brought up to date and the separate terms are summed. The terms talk to each other
// through the physics state, so their order matters.
void VehicleTools::Get_TotalForcesAndTorques(const VehicleBaseControl& vehicle, glm::vec3& totalForce,
                                             glm::vec3& totalTorque, VehiclePhysicsState& physicsState,
                                             ItemConsequence /*boostConsequence*/, VehicleInput& input,
                                             const engine::RigidBody& rigidbody, const Specification& specs,
                                             const ParamsGroundCheck& paramsGroundCheck,
                                             const ParamsWheelPositions& paramsWheelPositions,
                                             float /*antiLiftOffFactor*/, bool isAI) {
    auto& s = physicsState;
    const float vPrime = s.velocity_local_MinusDriftAngle.z;
    // Taken before the landing check, which cuts input.turn to a tenth when a slide has realigned;
    // the terms below that receive input see the cut value, this one does not.
    const float a = Get_AdjustedSteeringInput(input.turn, vPrime, specs, isAI, vehicle.steeringSpeedFallofFactor);
    const float wheelbase = Get_Wheelbase(paramsWheelPositions, isAI);
    const float steering = std::sin(a * specs.maxSteeringAngle_DEG * DrivingMath::kDegToRad);
    const float downforce = 0.5f * s.velocity_TotalMagnitude;

    if (CheckForRocketHitSpin(totalForce, totalTorque, s, rigidbody, input, downforce, true)) return;
    if (CheckForSlideAfterLanding(totalForce, totalTorque, s, rigidbody, input, downforce)) return;
    Get_DriftState(a, s, input, specs);

    const glm::vec3 engineForce = Get_Force_EngineWithDragAndDriftDrag(input, downforce, rigidbody, s, specs);
    const glm::vec3 curveForce = Get_Force_DriveCurve(rigidbody, s);
    const auto sides = VehicleCollisionTools::DetectSideWallCollisions(rigidbody, paramsGroundCheck);
    const glm::vec3 wallForce = Get_Force_PushingMeFromWallAndWallFriction(sides, input, s, rigidbody, specs);
    // Has to follow the wall force, which sets the bounce bias this damper aims its sideways speed
    // at.
    const glm::vec3 slideForce = Get_Force_PreventSidewaysSlidingBug(s, rigidbody);
    const glm::vec3 downForce = Get_Force_AntiLiftOff(s, rigidbody);
    const glm::vec3 driftTorque = Get_Torque_Drifting(s, rigidbody);
    // Speed over wheelbase times the sine of the wheel angle: 10 m/s, 2.5 m and 30 degrees give 2
    // rad/s before the multiplier. Reversing flips the sign.
    const float aimedYawRate = vPrime / wheelbase * steering * vehicle.steeeringTorqueMultiplier;
    const glm::vec3 turnTorque = Get_TorqueTurning(s, aimedYawRate, rigidbody.inertiaTensor());
    const glm::vec3 wallTorque = Get_Torque_PushingMeFromWall(sides, input, s, rigidbody);

    // Assigned, not added, so whatever the caller passed in is overwritten.
    totalForce = glm::vec3(0.0f) + engineForce + curveForce + slideForce + downForce + wallForce;
    totalTorque = glm::vec3(0.0f) + turnTorque + driftTorque + wallTorque;
    // Front wheels in the air steer only a tenth as hard.
    if (!s.wheelContacts.entireFrontContact) totalTorque *= 0.1f;
}
