// The per-car physics blackboard, refreshed every physics step and read by the camera, the car
// sounds, the race interface, the opponent agent and the remote car.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vehicles/VehicleCollisionTools.h"

// The engine sound's state; kept here as accelerationStateForAudio.
enum class AccelerationState { DECELERATING = 0, IDLE = 1, ACCELERATING = 2 };

class VehiclePhysicsState {
public:
    glm::vec3 up_local{0.0f};
    glm::vec3 forward_global_MinusDriftAngle{0.0f};
    glm::vec3 right_global_MinusDriftAngle{0.0f};
    glm::vec3 velocity_local{0.0f};
    glm::vec3 velocity_local_MinusDriftAngle{0.0f};
    glm::vec3 angularVelocity_local{0.0f};
    float velocity_TotalMagnitude = 0.0f;  // m/s
    glm::vec3 velocity_meanRecent{0.0f};
    glm::vec3 angularVelocity_meanRecent{0.0f};
    glm::vec3 velocity_meanRecent_onGround{0.0f};
    glm::vec3 angularVelocity_meanRecent_onGround{0.0f};
    AccelerationState accelerationStateForAudio = AccelerationState::IDLE;

    // The displayed acceleration eases its smoothed copy by a fixed 0.02 on every write.
    float acceleration_displayed() const { return acceleration_displayed_; }
    void set_acceleration_displayed(float value) {
        acceleration_displayed_ = value;
        acceleration_displayed_Smoothed_ += (value - acceleration_displayed_Smoothed_) * 0.02f;
    }
    float acceleration_displayed_Smoothed() const { return acceleration_displayed_Smoothed_; }

    float steeringOmegaAim = 0.0f;
    bool drifting = false;
    int64_t drift_timeStart = -1;  // Clock ms
    int64_t drift_timeEnd = -1;
    float dirft_angleDesired_DEG = 0.0f;
    float drift_InputTurnAtStart = 0.0f;
    float drift_MeanTurnInputMagnitude = 0.0f;
    float drift_phi_Current = 0.0f;  // radians
    float drift_phi_Dot_Current = 0.0f;
    float drift_phi_DotDot_Current = 0.0f;
    float driftingThreshhold = 1.3f;
    float drift_factor_k = 6.0f;
    bool hasWallCollisionDirect = false;
    bool hasWallCollisionAlmost = false;
    float currentFrictionWall = 0.0f;
    int64_t wallCollisionDirect_TimeStart = 0;
    int64_t wallCollisionDirect_TimeEnd = 0;
    int64_t wallCollisionAlmost_TimeStart = 0;
    int64_t wallCollisionAlmost_TimeEnd = 0;
    int64_t collisionRecoveryTime = 1000;  // ms
    float accelerationFromWall = 0.0f;
    float speedFromWall = 0.0f;
    float biasForSlidingBugPreventionFromWallBounce = 0.0f;
    bool isTerrainTooSteepToAccelerate = false;
    VehicleCollisionTools::DrivingSurface currentDrivingSurface = VehicleCollisionTools::DrivingSurface::Asphalt;
    bool isOnUnavoidableOffroad = false;
    bool hasBoostActive = false;
    bool hasToStartRocketSpin = false;
    int64_t timeOfStartRocketSpin = -1;
    bool isRocketSpinning = false;
    glm::vec3 forward_beforeRocketHit{0.0f};
    VehicleCollisionTools::GroundContacts roofContacts;
    VehicleCollisionTools::GroundContacts wheelContacts;
    VehicleCollisionTools::GroundContacts2 wheelContacts2;
    glm::vec3 lastKnownPositionWithGroundContact{0.0f};
    glm::quat lastKnownRotationWithGroundContact{1.0f, 0.0f, 0.0f, 0.0f};
    int64_t timeOfLosingWheelGroundContact = -1;
    int64_t timeOfRegainingWheelGroundContact = -1;
    bool newlyRegainingWheelGroundContact = false;
    bool newLosingWheelGroundContact = false;
    bool flippingOverAgain = false;
    int64_t timeRoofContactEnter = -1;
    bool slidingAfterLanding = false;
    bool unreadLanding = false;
    float waterLevel = 0.0f;  // metres
    bool divingIntoWater = false;

    // How many wall sections the body touches now; leaving one while touching another keeps the
    // contact flag set (one flag per begin/end pair would clear it too early).
    int wallContactCount = 0;

private:
    float acceleration_displayed_ = 0.0f;
    float acceleration_displayed_Smoothed_ = 0.0f;
};
