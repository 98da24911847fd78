// The race camera proper: the ideal offset behind the car, the damped swing around it, the
// distance that grows with speed and boost, the look ahead and into the curve, and the tilt.
#include <algorithm>

#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "vehicles/CameraShaker.h"
#include "vehicles/CameraTilter.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/Vehicle.h"

namespace {

using engine::math::clamp01;
using engine::math::kUp;

// k(x) of the camera's smoothing: the fraction per 60th of a second, scaled to the frame.
float k(float dt, float rate) { return clamp01(dt * 60.0f * rate); }

// One step of exponential smoothing: factor 0 keeps the current value and 1 lands on the target.
// Nothing is clamped here, so callers clamp the factor; above 1 the value would overshoot.
float towards(float current, float target, float factor) { return current + (target - current) * factor; }
glm::vec3 towards(const glm::vec3& current, const glm::vec3& target, float factor) {
    return current + (target - current) * factor;
}

}  // namespace

// Gathers one frame's readings of the target car for the steps below. When there is no target it
// returns false with the other fields unset, so the caller must stop there.
bool MainCameraControl::MakeCarFrame(CarFrame& frame) const {
    frame.car = TargetVehicle();
    if (!frame.car) return false;
    const engine::Transform& t = frame.car->transform();
    const auto& state = frame.car->physicsState;
    frame.position = t.position();
    frame.forward = t.forward();
    frame.right = t.right();
    frame.up = t.up();
    const glm::vec3 travel = engine::math::normalizedOrZero(state.velocity_meanRecent);
    // The travel direction is turned about the world's up axis by the negative drift angle, which
    // glm::angleAxis takes in radians. Without a travel direction moveForward is zero, not a unit
    // vector.
    frame.moveForward = glm::angleAxis(-state.drift_phi_Current, kUp) * travel;
    frame.moveSide = engine::math::normalizedOrZero(glm::cross(frame.moveForward, frame.up));
    // Zero up to a turn rate of 1.1 and full at about 3.3; a rate of 2.1 gives 0.45.
    frame.spin = clamp01((glm::length(state.angularVelocity_meanRecent) - 1.1f) * 0.45f);
    frame.completeContact = state.wheelContacts.completeContact;
    return true;
}

// Each axis chases a fresh random target whose spread grows with size and strength. Size also sets
// the chasing rate, so at size 0 the noise holds its last value.
void MainCameraControl::UpdateNoise(glm::vec3& noise, float size, float strength, float interpolationStrength,
                                    float dt) {
    const float rate = clamp01(clamp01(interpolationStrength * size * 2.5f) * dt * 60.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float wanted = (random_.value() - 0.5f) * size * strength;
        noise[axis] = towards(noise[axis], wanted, rate);
    }
    noise *= useCameraShake;
}

// Advances the air, spin, boost and noise state as well as the offset, so it must run once per
// frame and before CalcLookAt, which reads the factors set here.
glm::vec3 MainCameraControl::CalcIdealGlobalOffset(const CarFrame& car, float dt) {
    const auto& state = car.car->physicsState;
    const float spinRate = glm::length(state.angularVelocity_meanRecent);
    // Two ramps over the same turn rate: b runs from 1.0 to 2.8, q from 0.2 to 0.7. At 0.7, b is
    // still 0 while q is already 1, so in the air a much slower turn shifts the camera to the
    // direction of travel.
    const float b = clamp01((spinRate - 1.0f) / 1.8f);
    const float q = clamp01((spinRate - 0.2f) * 2.0f);

    // At 60 frames a second k returns the bare rate, so after a take-off from 0 the factor goes
    // 0.1, 0.19, 0.271; on landing it falls a little more slowly.
    factorAir = car.completeContact ? towards(factorAir, 0.0f, k(dt, 0.08f)) : towards(factorAir, 1.0f, k(dt, 0.1f));
    interpolation_SlowModeToFastMode =
        towards(interpolation_SlowModeToFastMode, b + (q - b) * clamp01(factorAir * dt * 60.0f), k(dt, 0.2f));

    // O1 keeps the camera in the car's own frame; O2 puts it behind the direction of travel.
    const float V = offSetCameraToTargetVertical, H = offSetCameraToTargetHorizontal;
    // The horizontal offset has to be negative to put the camera behind the car, which is also why
    // the distance in FollowTargetSmooth grows by subtracting.
    const glm::vec3 o1 = V * kUp + H * car.forward;
    const glm::vec3 o2 = V * kUp + H * car.moveForward;
    const glm::vec3 o = o1 + (o2 - o1) * clamp01(interpolation_SlowModeToFastMode * dt * 60.0f);
    // The offset follows at 0.14 per 60th of a second when the car is steady but at 0.001 in a
    // full spin, so the camera does not whirl round with the car.
    idealOffsetCameraToTarget_global =
        towards(idealOffsetCameraToTarget_global, o, clamp01((0.14f - 0.139f * car.spin) * dt * 60.0f));

    const RaceParticipant* participant = car.car->raceParticipant;
    const bool boosting = participant && participant->currentItemConsequenceOnMe == ItemConsequence::BOOST_SPEED;
    // Boost builds slowly towards 0.5, not 1, and fades more than three times as fast.
    factorBoost = boosting ? towards(factorBoost, 0.5f, k(dt, 0.013f)) : towards(factorBoost, 0.0f, k(dt, 0.045f));

    // Speed adds nothing below 8 and its full 1 from 48 upwards; a full boost of 0.5 adds another
    // 2.
    const float noiseSize = clamp01((state.velocity_TotalMagnitude - 8.0f) / 40.0f) + 4.0f * factorBoost;
    UpdateNoise(noiseCameraPosition, noiseSize, noise1Strength, noise1InterpolationStrength, dt);
    // The noise goes into the stored offset, so the next frame's smoothing starts from the shaken
    // value.
    idealOffsetCameraToTarget_global += noiseCameraPosition;
    // The look noise is kept up to date but, as tuned, the view does not use it.
    UpdateNoise(noiseLookAt, 4.0f * factorBoost, noise2Strength, noise2InterpolationStrength, dt);
    return idealOffsetCameraToTarget_global;
}

// Aims from the camera's current position, so the camera must already have been moved this frame.
glm::vec3 MainCameraControl::CalcLookAt(const CarFrame& car, float dt) {
    steeringAngleSmoothed1 = towards(steeringAngleSmoothed1, car.car->input.turn, k(dt, 0.04f));
    const glm::vec3 camera = transform().position();
    const float ahead = 5.0f * (1.0f - car.spin);  // metres
    const float side = steeringAngleSmoothed1 * factorCurveLook;
    // Both aims look at a point 1.1 above the car and up to 5 m ahead, shifted sideways by the
    // smoothed steering. In a full spin the lead shrinks to 0 and the view centres on the car.
    const glm::vec3 lookA =
        engine::math::normalizedOrZero(car.position + ahead * car.forward + 1.1f * kUp + side * car.right - camera);
    const glm::vec3 lookB = engine::math::normalizedOrZero(car.position + ahead * car.moveForward + 1.1f * kUp +
                                                           side * car.moveSide - camera);
    const glm::vec3 wanted = lookA + (lookB - lookA) * clamp01(interpolation_SlowModeToFastMode * dt * 60.0f);
    // The rate halves in a full spin and drops to 30 percent when fully airborne: 0.14 becomes
    // 0.07, and with both 0.021.
    idealLookAt = towards(idealLookAt, wanted,
                          clamp01((0.14f - 0.07f * car.spin) * (1.0f - 0.7f * factorAir) * dt * 60.0f));
    return idealLookAt;
}

void MainCameraControl::FollowTargetSmooth(float dt) {
    CarFrame car;
    if (!MakeCarFrame(car)) return;
    const auto& state = car.car->physicsState;

    float blendIn = 1.0f;
    // A negative time means no blend is running, so the camera follows at full strength.
    if (timeOfEnteringFollowSmoothMode >= 0) {
        const int64_t since = engine::Clock::Now() - timeOfEnteringFollowSmoothMode;
        if (since < kBlendInDuration_ms) blendIn = clamp01(static_cast<float>(since) / kBlendInDuration_ms);
    }

    const glm::vec3 idealOffset = CalcIdealGlobalOffset(car, dt);

    // The swing: a damped spring on the yaw of the camera around the car.
    engine::Transform& t = transform();
    // Kept because the move below overwrites the height, and the swimming case smooths from the
    // old one.
    const float heightBeforeMove = t.position().y;
    // The wrap makes the camera take the short way round: from 170 to -170 degrees the error is
    // 20, not -340.
    const float error = engine::math::wrapAngle180(engine::math::yawOf(idealOffset) -
                                                   engine::math::yawOf(t.position() - car.position));
    // In the air the spring weakens to 30 percent while the damping stays, so the camera swings
    // round more lazily.
    angularVelocity_FinalCameraOffset +=
        dt * (error * stiffnessCameraMovement * (1.0f - 0.7f * factorAir) -
              angularVelocity_FinalCameraOffset * dampingCameraMovement);
    angularVelocity_FinalCameraOffset =
        std::clamp(angularVelocity_FinalCameraOffset, -kMaxSwingSpeed_DEG, kMaxSwingSpeed_DEG);
    positionAngle_FinalCameraOffset =
        engine::math::wrapAngle180(positionAngle_FinalCameraOffset + angularVelocity_FinalCameraOffset * dt);

    // Each term makes a negative distance more negative, so the camera moves back. From -6, a
    // boost of 0.5 and an acceleration of 10 give -6 - 0.45 - 0.3 = -6.75, before the speed term.
    const float distance = offSetCameraToTargetHorizontal - state.velocity_TotalMagnitude * factorMoveCameraFurtherAwayAtSpeed -
                           0.9f * factorBoost - 0.03f * state.acceleration_displayed_Smoothed();
    const glm::vec3 offset = distance * engine::math::directionFromYaw(positionAngle_FinalCameraOffset) +
                             offSetCameraToTargetVertical * kUp;
    // While blending in, the camera covers at most a fifth of the remaining gap per frame, which
    // avoids a jump from its earlier place; after that it sits exactly on the computed position.
    if (blendIn < 0.99f)
        t.setPosition(towards(t.position(), car.position + offset, clamp01(0.2f * blendIn)));
    else
        t.setPosition(car.position + offset);

    const glm::vec3 look = CalcLookAt(car, dt);
    const float turnRate = car.completeContact ? 0.25f : 0.05f;
    t.setRotation(engine::math::slerpClamped(t.rotation(), engine::math::lookRotation(look, kUp),
                                             blendIn * dt * 60.0f * turnRate));

    if (tilter)
        tilter->SetCamera(car.car->input.input_Method == VehicleInput::InputMethod::TILTING,
                          car.car->input.deviceTilt_DEG, blendIn);
    if (shaker) shaker->SetShake(false, factorBoost, state.velocity_TotalMagnitude, blendIn);

    // Over water the height eases towards 1.3 above the surface instead of following the car's
    // bobbing. This must come after the move, which would otherwise overwrite it.
    if (car.car->mode == Vehicle::Mode::SWIMMING) {
        glm::vec3 p = t.position();
        p.y = towards(heightBeforeMove, waterLevel + 1.3f, k(dt, 0.05f));
        t.setPosition(p);
    }
}
