// The race camera: a rig whose root carries this component, with the child "Tilting"
// (CameraTilter, roll) and its child "ActualCamera" (CameraShaker and the rendering camera).
// It follows the player's car from behind and above on a damped swing, flies along the track's
// ride points before a race, circles a target, or flies freely by keys. It runs after every
// per-frame update, so it sees the cars' final poses of the frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/IRaceCamera.h"
#include "core/RaceCameraMode.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

class CameraShaker;
class CameraTilter;
class Vehicle;

class MainCameraControl : public IRaceCamera {
public:
    using CameraMode = RaceCameraMode;
    static constexpr float kMaxSwingSpeed_DEG = 120.0f;  // degrees per second
    static constexpr int64_t kBlendInDuration_ms = 2000;

    CameraMode cameraMode = CameraMode::ORBIT_TARGET;
    engine::ObjectRef target;                     // the followed car's object
    float offSetCameraToTargetVertical = 1.7f;    // metres above the car
    float offSetCameraToTargetHorizontal = -3.9f;  // metres along the car's forward (negative: behind)
    float waterLevel = 0.0f;                      // metres, the surface while the car swims
    int64_t timeOfEnteringFollowSmoothMode = -1;  // Clock ms; -1 when entered directly
    std::vector<glm::vec3> cameraRidePositions;
    glm::vec3 nextAim{0.0f};
    glm::vec3 cameraSpeed{0.0f};  // m/s
    int lastVisitedCameraRidePosition = -2;
    float factorMoveCameraFurtherAwayAtSpeed = 0.015f;  // metres per m/s
    float factorCurveLook = 2.0f;
    float dampingCameraMovement = 10.0f;
    float stiffnessCameraMovement = 95.0f;
    float noise1Strength = 0.11f;
    float noise1InterpolationStrength = 0.25f;
    float noise2Strength = 0.3f;
    float noise2InterpolationStrength = 0.06f;
    float steeringAngleSmoothed1 = 0.0f;
    glm::vec3 idealLookAt{0.0f};
    glm::vec3 idealOffsetCameraToTarget_global{0.0f};
    float interpolation_SlowModeToFastMode = 0.5f;
    float factorAir = 1.0f;
    float factorBoost = 0.0f;
    float angularVelocity_FinalCameraOffset = 0.0f;  // degrees per second
    float positionAngle_FinalCameraOffset = 0.0f;    // degrees, -180..180
    glm::vec3 noiseCameraPosition{0.0f};
    glm::vec3 noiseLookAt{0.0f};
    float currentOrbitAngle = 0.0f;  // degrees
    float speed = 0.0f, speed_Yaw = 0.0f, speed_Pitch = 0.0f, speed_Roll = 0.0f;  // free flight
    bool offsetHasBeenSet = false;
    bool lookBehindUs = false;
    float useCameraShake = 1.0f;

    // Checked: the rig's parts can go before the control (a scene built by hand, a test).
    engine::ComponentRef<CameraTilter> tilter;
    engine::ComponentRef<CameraShaker> shaker;

    // What the race scene builder sets.
    void SetTarget(engine::SceneObject* newTarget) override;
    void SetOffset(float horizontal, float vertical) override;
    bool OffsetHasBeenSet() const override { return offsetHasBeenSet; }
    void SetCameraRidePositions(std::vector<glm::vec3> positions) override { cameraRidePositions = std::move(positions); }
    void SetCameraMode(CameraMode mode) override { cameraMode = mode; }
    CameraMode GetCameraMode() const override { return cameraMode; }
    void SetWaterLevel(float level) override { waterLevel = level; }

    void ToggleCameraShake();
    void ToggleCameraPosition() { lookBehindUs = !lookBehindUs; }

    void onCreate() override;
    void onLateFrame() override;

    // The followed car's control, or null without a target or when the target carries none.
    Vehicle* TargetVehicle() const;

private:
    // What every follow-style mode derives from the car at the start of a frame.
    struct CarFrame {
        Vehicle* car = nullptr;
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f}, right{0.0f}, up{0.0f};
        glm::vec3 moveForward{0.0f};  // f: direction of travel, turned back by the drift angle
        glm::vec3 moveSide{0.0f};     // s: f x car up (the car's left)
        float spin = 0.0f;            // h: 0..1 with the car's yaw rate
        bool completeContact = false;
    };

    bool MakeCarFrame(CarFrame& frame) const;
    void FollowTargetSmooth(float dt);
    void CameraRideBeginning(float dt);
    void ClosingInOnPlayer(float dt);
    void OrbitTarget(float dt);
    void ManualFly(float dt);

    glm::vec3 CalcIdealGlobalOffset(const CarFrame& car, float dt);
    glm::vec3 CalcLookAt(const CarFrame& car, float dt);
    void UpdateNoise(glm::vec3& noise, float size, float strength, float interpolationStrength, float dt);
    void EnterFollowTargetSmooth();

    // Cosmetic noise keeps its own generator, away from the race's seeded sequence.
    engine::Random random_{0xca3e7aULL};
};
