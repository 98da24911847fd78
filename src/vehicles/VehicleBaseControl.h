// The racing car: the driving model that runs once per physics step and the per-frame visuals,
// plus respawning and water. Concrete controls only say where the input comes from.
#pragma once

#include "engine/core/ObjectRef.h"
#include "vehicles/Vehicle.h"

class MainCameraControl;

class VehicleBaseControl : public Vehicle {
public:
    float terrainAngleGripLimit = 55.0f;  // degrees
    float antiLiftOffFactor = 1.8f;
    float xAcc = 0.0f, xdotAcc = 0.0f;
    float xTurn = 0.0f, xdotTurn = 0.0f;
    float levitation = 0.0f;
    Mode modeBeforeEnteringWater = Mode::STANDING;
    float particleIntensity_Drift = 0.0f;
    float particleIntensity_Grass = 0.0f;
    float particleIntensity_Boost = 0.0f;
    float catchUpScaling = 0.12f;
    float forceFactor = 5000.0f;
    float steeringSpeedFallofFactor = 1.04f;
    float steeeringTorqueMultiplier = 1.17f;

    // Squared distances to the race camera (m^2) below which the details show.
    static constexpr float kParticlesSqrDistance = 800.0f;
    static constexpr float kFullDetailSqrDistance = 600.0f;
    static constexpr float kPropellorSqrDistance = 3000.0f;
    static constexpr float kBrakeLightsSqrDistance = 600.0f;

    void RunStart() override;
    // Input, body follow and wheels, then lean and levitation, then the distance-dependent effects.
    void RunUpdate() override;
    // Once per physics step: the limits on their cadence, then the driving model.
    void RunFixedUpdate() override;
    // Refreshes the blackboard, probes the ground, upkeeps the boost and runs the mode's handlers.
    virtual void RunNaturalDriftPhysicsModel();

    // The probes of the step, each storing its result in the physics state.
    void UpdateWheelsContacts();
    void UpdateRoofContacts();
    void UpdateDrivingSurface();

    // Rewrites the top speed, thrust and braking force in specsModified from specsOriginal, the
    // surface under the car and its participant's boost, rank and race. The driving model calls it
    // on its limits cadence (every fourth physics step); without a participant the car
    // gets the surface-adjusted loaded values.
    virtual void UpdateCurrentlyUsedSpecifications();

    // Puts the car at a pose at rest and clears its drift, spin, landing and water-entry state; the mode stays.
    void Respawn(const glm::vec3& position, const glm::quat& rotation);
    void EnableWaterPhysics(float waterLevel);
    void DisableWaterPhysics();

    // The per-frame visuals; nothing here feeds back into the physics.
    void ApplyCurrentLeanAnglesAndLevitation();
    void ApplyVisualEffects();
    // Forward lean spring (degrees of pitch before the clamp); 0 for a model without lean inertia.
    float CalcAngleFromAcceleration();
    // Side lean spring (degrees of roll before the clamp); 0 for a model without lean inertia.
    float CalcAngleFromTurning();
    void SetDriftSmoke(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera);
    void SetGrassSmoke(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera);
    void SetBoostParticles(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera);
    void SwitchVehicleDetailLevel(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera,
                                  float propellor_RenderThresholdSqrDistanceToCamera);
    void SetBrakeLights(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera);

protected:
    // The blackboard's motion part of a step: speeds, local velocities, their recent means (eased
    // at meanRate per 60th of a second), up, and forward and right turned by the drift angle.
    void RefreshMotionBlackboard(float meanRate);
    // The handlers of the driving modes; each applies one force and one torque.
    void MakeStandStillBeforeStart();
    void MakeStandStill();
    void AccelerateFromStandStill();
    void NormalDriving();
    void SlowDownAfterFinish();
    void SlidingOnRoof();
    void PushBackToGround();
    void FallingDown(float additionalGravity, bool controlableInAir);
    void TurnBackOntoFeet();
    void Swimming();
    // The boost upkeep of one physics step, called by the driving model before it picks a handler:
    // drains the participant's boost fill by 0.5 per second and clears the boost when it is used up.
    void CheckIfBoostActive();
    // Hands a handler's torque, then its force, to the body; a non-finite vector is dropped
    // (and reported once) so a bad value cannot poison the physics body for good.
    void ApplyForceAndTorque(const glm::vec3& force, const glm::vec3& torque);

    // The inertia every racing control gives its body: the tensor of the tuned car and a centre of
    // mass 0.7 m above the pivot, keeping its x and z.
    void ApplyRacingInertia();

private:
    // The race camera when the car races in a built race scene (participant, race, race
    // controller, scene builder and camera all there), else null; remembered while it lives.
    MainCameraControl* FindRaceCamera();
    engine::ComponentRef<MainCameraControl> raceCamera_;
    bool reportedNonFiniteForce_ = false;
};
