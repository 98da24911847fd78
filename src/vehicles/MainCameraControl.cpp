// The race camera's modes other than the race follow: the fly-through over the ride points, the
// approach to the player's car that hands over to the follow, the orbit and the free flight.
#include "vehicles/MainCameraControl.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "vehicles/CameraShaker.h"
#include "vehicles/CameraTilter.h"
#include "vehicles/Vehicle.h"

namespace {

using engine::math::clamp01;
using engine::math::kUp;

constexpr float kRideSpeed = 35.0f;                 // m/s
constexpr float kWayPointReachedSqrDistance = 20.0f;  // m^2
constexpr float kHandOverSqrDistance = 0.04f;       // m^2: 0.2 m
// ManualFly multiplies this by the frame time twice: at 60 frames per second, 3000 / 3600 gives
// about 0.83 degrees a frame.
constexpr float kFreeFlightRate = 3000.0f;          // degrees per second squared, as tuned
constexpr float kFreeFlightAcceleration = 30.0f;    // m/s per second

// Covers the given share of the gap per call: from 0 to 35 with factor 0.05 gives 1.75, then about
// 3.41.
float towards(float current, float target, float factor) { return current + (target - current) * factor; }

}  // namespace

void MainCameraControl::SetTarget(engine::SceneObject* newTarget) {
    target = newTarget ? newTarget->ref() : engine::ObjectRef{};
}

void MainCameraControl::SetOffset(float horizontal, float vertical) {
    offSetCameraToTargetHorizontal = horizontal;
    offSetCameraToTargetVertical = vertical;
    offsetHasBeenSet = true;
}

void MainCameraControl::ToggleCameraShake() { useCameraShake = useCameraShake > 0.5f ? 0.0f : 1.0f; }

Vehicle* MainCameraControl::TargetVehicle() const {
    engine::SceneObject* followed = target.get();
    return followed ? followed->getComponent<Vehicle>() : nullptr;
}

void MainCameraControl::onCreate() {
    // Either part may be missing (a bare camera in a test scene); the follow then skips it.
    if (engine::SceneObject* tilting = object().findChild("Tilting")) {
        tilter = tilting->getComponent<CameraTilter>();
        // The shaker is looked for only below "Tilting", so a rig without that child gets neither
        // part.
        if (engine::SceneObject* actual = tilting->findChild("ActualCamera")) shaker = actual->getComponent<CameraShaker>();
    }
}

void MainCameraControl::onLateFrame() {
    const float dt = engine().time().frameDeltaTime;
    // One mode runs per frame; when a handler changes cameraMode, the new mode's handler first
    // runs on the next frame.
    switch (cameraMode) {
        case CameraMode::FOLLOW_TARGET_SMOOTH: FollowTargetSmooth(dt); break;
        case CameraMode::CAMERA_RIDE_BEGINNING: CameraRideBeginning(dt); break;
        case CameraMode::CAMERA_RIDE_BEGINNING_CLOSING_IN_ON_PLAYER: ClosingInOnPlayer(dt); break;
        case CameraMode::ORBIT_TARGET: OrbitTarget(dt); break;
        case CameraMode::MANUAL_FLY: ManualFly(dt); break;
    }
}

void MainCameraControl::CameraRideBeginning(float dt) {
    const int count = static_cast<int>(cameraRidePositions.size());
    if (count == 0) return;
    engine::Transform& t = transform();
    // -2 means the ride has not started: the camera is placed on the first point and aimed at the
    // second, or at the first again if it is alone. -1 then means placed but no point visited yet,
    // so point 0 is the next one tested.
    if (lastVisitedCameraRidePosition == -2) {
        lastVisitedCameraRidePosition = -1;
        t.setPosition(cameraRidePositions[0]);
        nextAim = cameraRidePositions[std::min(1, count - 1)];
        t.setRotation(engine::math::lookRotation(nextAim - t.position(), kUp));
    }

    // The camera flies along its own forward, not straight at the aim, so the gradual turn below
    // bends the path into a curve. The length of cameraSpeed carries the speed from frame to
    // frame.
    const float rideSpeed = towards(glm::length(cameraSpeed), kRideSpeed, 0.05f);
    cameraSpeed = t.forward() * rideSpeed;
    t.setPosition(t.position() + cameraSpeed * dt);
    t.setRotation(engine::math::slerpClamped(t.rotation(), engine::math::lookRotation(nextAim - t.position(), kUp),
                                             dt * 60.0f * 0.001f));

    const int next = lastVisitedCameraRidePosition + 1;
    if (next >= count) return;
    const glm::vec3 toNext = cameraRidePositions[next] - t.position();
    // Points count strictly in order, each once the camera is within about 4.5 m. The aim then
    // moves to the one after; reaching the last hands over to the approach, which takes its aim
    // from the car.
    if (glm::dot(toNext, toNext) >= kWayPointReachedSqrDistance) return;
    lastVisitedCameraRidePosition = next;
    if (next + 1 < count)
        nextAim = cameraRidePositions[next + 1];
    else
        cameraMode = CameraMode::CAMERA_RIDE_BEGINNING_CLOSING_IN_ON_PLAYER;
}

void MainCameraControl::ClosingInOnPlayer(float dt) {
    CarFrame car;
    if (!MakeCarFrame(car)) return;
    engine::Transform& t = transform();
    nextAim = car.position + CalcIdealGlobalOffset(car, dt);

    const glm::vec3 toAim = nextAim - t.position();
    const float sqrDistance = glm::dot(toAim, toAim);
    // 0 beyond 13.2 m, 1 within 12.2 m: far away it flies on, close by it steers in and slows.
    const float closeness = 1.0f - clamp01(0.04f * sqrDistance - 6.0f);
    // Closeness 0 aims for 35 m/s, closeness 1 for 4 m/s. At 12.7 m the squared distance is about
    // 161.3, closeness about 0.55 and the wanted speed about 18 m/s.
    const float approachSpeed = towards(glm::length(cameraSpeed), kRideSpeed - 31.0f * closeness, 0.1f);
    const glm::vec3 forward = t.forward();
    // Blends from straight ahead to straight at the aim. Exactly at the aim the normalised vector
    // is zero and closeness is 1, so the direction is zero too and the camera stops.
    const glm::vec3 direction = forward + (engine::math::normalizedOrZero(toAim) - forward) * closeness;
    cameraSpeed = direction * approachSpeed;
    t.setPosition(t.position() + cameraSpeed * dt);

    const glm::vec3 look = CalcLookAt(car, dt);
    t.setRotation(engine::math::slerpClamped(t.rotation(), engine::math::lookRotation(look, kUp), dt * 60.0f * 0.03f));

    const glm::vec3 remaining = nextAim - t.position();
    if (glm::dot(remaining, remaining) < kHandOverSqrDistance) EnterFollowTargetSmooth();
}

// Starts the follow from a neutral state, so no swing, boost or noise held in these fields carries
// over. SetCameraMode changes the mode alone, so a direct switch gets neither these resets nor the
// time stamp.
void MainCameraControl::EnterFollowTargetSmooth() {
    cameraMode = CameraMode::FOLLOW_TARGET_SMOOTH;
    timeOfEnteringFollowSmoothMode = engine::Clock::Now();
    steeringAngleSmoothed1 = 0.0f;
    idealLookAt = glm::vec3(0.0f);
    interpolation_SlowModeToFastMode = 0.0f;
    factorBoost = 0.0f;
    angularVelocity_FinalCameraOffset = 0.0f;
    positionAngle_FinalCameraOffset = 0.0f;
    idealOffsetCameraToTarget_global = glm::vec3(0.0f);
    noiseCameraPosition = glm::vec3(0.0f);
    noiseLookAt = glm::vec3(0.0f);
    factorAir = 1.0f;
}

void MainCameraControl::OrbitTarget(float dt) {
    engine::SceneObject* followed = target.get();
    if (!followed) return;
    engine::Transform& t = transform();
    const glm::vec3 centre = followed->transform().position();
    currentOrbitAngle += 0.4f + dt;
    const glm::vec3 wanted = centre + offSetCameraToTargetHorizontal * engine::math::directionFromYaw(currentOrbitAngle) +
                             offSetCameraToTargetVertical * kUp;
    // At 60 frames per second this closes 5% of the gap per frame; the clamp keeps a frame longer
    // than a third of a second from overshooting.
    t.setPosition(t.position() + (wanted - t.position()) * clamp01(dt * 60.0f * 0.05f));
    t.setRotation(engine::math::slerpClamped(t.rotation(), engine::math::lookRotation(centre - t.position(), kUp),
                                             dt * 60.0f * 0.5f));
}

void MainCameraControl::ManualFly(float dt) {
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (!input) return;
    using engine::Key;
    const auto rate = [&](Key minus, Key plus) {
        // With both keys held, the minus key wins.
        if (input->getKey(minus)) return -kFreeFlightRate;
        if (input->getKey(plus)) return kFreeFlightRate;
        return 0.0f;
    };
    speed_Yaw = rate(Key::F, Key::H);
    speed_Pitch = rate(Key::K, Key::I);
    speed_Roll = rate(Key::L, Key::J);
    if (input->getKey(Key::T)) speed += kFreeFlightAcceleration * dt;
    if (input->getKey(Key::G)) speed -= kFreeFlightAcceleration * dt;
    // Tested last, so it overrides any key held above.
    if (input->getKey(Key::B)) speed = speed_Yaw = speed_Pitch = speed_Roll = 0.0f;

    engine::Transform& t = transform();
    t.setPosition(t.position() + t.forward() * speed * dt);
    // Turns about the camera's own axes, summed into one vector; multiplying from the left applies
    // it in the outer frame, not the camera's. Adding the three turns works because the angles per
    // frame are small.
    const glm::vec3 euler = (t.up() * speed_Yaw + t.right() * speed_Pitch + t.forward() * speed_Roll) * dt * dt;
    t.setRotation(engine::math::fromEuler(euler) * t.rotation());
}
