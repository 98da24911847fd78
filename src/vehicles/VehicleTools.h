// The driving model's helpers: the speed limits, the rocket-hit spin shared by every handler,
// the force and torque sum of a grounded car with its steering, engine, grip and down-force
// terms, the drift, landing-slide and wall models, and the scalar variants of the remote car's
// simulation. All static; each term reads the car's blackboard and may update its own state in it.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "vehicles/ItemConsequence.h"
#include "vehicles/Specification.h"
#include "vehicles/VehicleCollisionTools.h"
#include "vehicles/VehiclePhysicsState.h"

class VehicleBaseControl;
class VehicleInput;
struct ParamsGroundCheck;
struct ParamsWheelPositions;
namespace engine {
class RigidBody;
}

class VehicleTools {
public:
    struct ForceResult {
        float force = 0.0f;                 // N along the heading
        float displayedAcceleration = 0.0f;  // m/s^2 shown by the interface
    };

    // --- speed limits ---------------------------------------------------------------------------
    // Each returns the limit from original_specification for the surface in physicsState: boost
    // first, then the surface, then the catch-up rule. relativeRanking runs from -1 (last) to +1
    // (leading); absoluteRank is not read. catchUpScaling is the car's share of catch-up.
    static float GetMaxSpeedForward(const VehiclePhysicsState& physicsState, const Specification& original_specification,
                                    ItemConsequence boostConsequence, float relativeRanking, int32_t absoluteRank,
                                    bool catchingUpEnabled, float catchUpScaling, bool isMultiplayer, bool isPlayer);
    static float GetMaxAccelerationForward(const VehiclePhysicsState& physicsState,
                                           const Specification& original_specification,
                                           ItemConsequence boostConsequence, float relativeRanking,
                                           int32_t absoluteRank, bool catchingUpEnabled, float catchUpScaling,
                                           bool isMultiplayer, bool isPlayer);
    static float GetMaxBrakingForce(const VehiclePhysicsState& physicsState, const Specification& original_specification,
                                    ItemConsequence boostConsequence, float relativeRanking, int32_t absoluteRank,
                                    bool catchingUpEnabled, float catchUpScaling, bool isMultiplayer, bool isPlayer);

    // --- shared by the handlers -------------------------------------------------------------
    // Starts a requested hit spin and runs it: 1.5 s of hard spin, then a turn back toward the
    // heading before the hit for at most 6 s. True while it owns the car: it then wrote the
    // torque (and, with addDrag, a braking force). The input is not read.
    static bool CheckForRocketHitSpin(glm::vec3& totalForce, glm::vec3& totalTorque, VehiclePhysicsState& physicsState,
                                      const engine::RigidBody& rigidbody, const VehicleInput& input, float downforce,
                                      bool addDrag);
    // N along the direction of travel of a car sliding on its roof: -speed x mass x 0.6 on
    // asphalt, x 1.2 elsewhere.
    static float Get_Force_EngineAndDrag_CrashSliding(float speed, const Specification& specs,
                                                      const VehiclePhysicsState& physicsState);

    // --- the sum of a grounded car ----------------------------------------------------------
    // Writes the step's force and torque (zero on entry). boostConsequence and antiLiftOffFactor
    // are not read: boost acts through the limits, and the sum's down-force factor is fixed.
    static void Get_TotalForcesAndTorques(const VehicleBaseControl& vehicle, glm::vec3& totalForce, glm::vec3& totalTorque,
                                          VehiclePhysicsState& physicsState, ItemConsequence boostConsequence,
                                          VehicleInput& input, const engine::RigidBody& rigidbody, const Specification& specs,
                                          const ParamsGroundCheck& paramsGroundCheck,
                                          const ParamsWheelPositions& paramsWheelPositions, float antiLiftOffFactor,
                                          bool isAI);
    // The steering input after the speed fall-off (players) or the opponents' gain, in [-1, 1].
    static float Get_AdjustedSteeringInput(float turn, float speed, const Specification& specs, bool isAI,
                                           float steeringSpeedFallofFactor);
    // m between the axles; computer opponents steer with 2.4 m whatever their model.
    static float Get_Wheelbase(const ParamsWheelPositions& paramsWheelPositions, bool isAI);

    static glm::vec3 Get_Force_EngineWithDragAndDriftDrag(const VehicleInput& input, float downforce,
                                                          const engine::RigidBody& rigidbody,
                                                          VehiclePhysicsState& physicsState, const Specification& specs);
    // Thrust, braking and drag along the heading at a speed (m/s, negative backward); t0 is the
    // stamp of the last change of the raw input.
    static ForceResult Get_Force_Just_EngineAndDrag(float raw, float smoothed, int64_t t0_ms, float speed,
                                                    const Specification& specs);
    // Bends the velocity toward the heading; weak for 400 ms after a landing.
    static glm::vec3 Get_Force_DriveCurve(const engine::RigidBody& rigidbody, const VehiclePhysicsState& physicsState);
    // Damps the sideways speed toward the wall bounce's bias; off after a wall hit and after a landing.
    static glm::vec3 Get_Force_PreventSidewaysSlidingBug(const VehiclePhysicsState& physicsState,
                                                         const engine::RigidBody& rigidbody);
    static glm::vec3 Get_Force_AntiLiftOff(const VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody);
    // Drives the yaw rate toward curvePhiDot (rad/s), boosted during and just after a drift.
    // inertia is the body's diagonal tensor (kg m^2).
    static glm::vec3 Get_TorqueTurning(VehiclePhysicsState& physicsState, float curvePhiDot, const glm::vec3& inertia);

    // --- the remote car's simplified simulation ----------------------------------------------
    static float Get_Force_EngineAndDrag_ESS(float raw, float smoothed, int64_t t0_ms, float speed,
                                             const Specification& specs);
    static float Get_TorqueTurning_ESS(float steeringValue, float speed, float angularSpeed, const glm::vec3& inertia,
                                       const Specification& specs);
    // m; no caller in the game.
    static float EstimateBrakingDistance(float decelerationForce, float mass, float startVelocity, float aimVelocity);

    // --- drift --------------------------------------------------------------------------------
    static void Get_DriftState(float adjustedTurnInput, VehiclePhysicsState& physicsState, const VehicleInput& input,
                               const Specification& specs);
    static void EndDrifting(VehiclePhysicsState& physicsState, float scaleDownDriftingDynamics);
    // Advances the drift angle's spring and returns its torque; runs every sum step.
    static glm::vec3 Get_Torque_Drifting(VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody);

    // --- landing slide --------------------------------------------------------------------------
    // Arms the slide on a landing after a long jump and runs it; true while it owns the car (it
    // then wrote force and torque). On realignment it damps input.turn for this step.
    static bool CheckForSlideAfterLanding(glm::vec3& totalForce, glm::vec3& totalTorque,
                                          VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody,
                                          VehicleInput& input, float downforce);

    // --- wall contact ---------------------------------------------------------------------------
    // Spring and friction of a wall seen by the side probes; the input and the tuning are not read.
    static glm::vec3 Get_Force_PushingMeFromWallAndWallFriction(const VehicleCollisionTools::SideContacts& sideContacts,
                                                                const VehicleInput& input,
                                                                VehiclePhysicsState& physicsState,
                                                                const engine::RigidBody& rigidbody,
                                                                const Specification& specs);
    // Extra yaw while steering away from a wall.
    static glm::vec3 Get_Torque_PushingMeFromWall(const VehicleCollisionTools::SideContacts& sideContacts,
                                                  const VehicleInput& input, VehiclePhysicsState& physicsState,
                                                  const engine::RigidBody& rigidbody);
};
