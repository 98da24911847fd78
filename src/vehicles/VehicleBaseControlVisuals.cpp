// The racing car's per-frame visuals beyond the body follow and the wheels: lean springs,
// hovering, smoke, dust and boost flames, the detail level and the brake lights, the last three
// chosen by the distance to the race camera. Cosmetic only.
#include <algorithm>
#include <cmath>

#include "core/IMapController.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleEmitter.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;

// Gives null both for a missing object and for one without an emitter, so callers need only one
// test.
engine::ParticleEmitter* emitterOf(engine::SceneObject* object) {
    return object ? object->getComponent<engine::ParticleEmitter>() : nullptr;
}

// Ignores a missing part and touches the object only when its state changes, as the detail level
// and the brake lights ask for this every frame.
void setActive(engine::SceneObject* object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

// Asked for on every frame that shows particles, so play() is issued only when the emitter is not
// yet running.
void start(engine::ParticleEmitter& emitter) {
    if (!emitter.isPlaying()) emitter.play();
}

void halt(engine::ParticleEmitter& emitter) {
    if (emitter.isPlaying()) emitter.stop();
}

// Ease factors pass through here so that a long frame cannot overshoot the target: 0.5 s at
// strength 0.2 gives 0.5 * 0.2 * 60 = 6, cut to 1, which lands on the target.
float clampUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

// The base update runs first because the lean is built on the visible body's rotation as it stands
// at that moment.
void VehicleBaseControl::RunUpdate() {
    Vehicle::RunUpdate();
    ApplyCurrentLeanAnglesAndLevitation();
    ApplyVisualEffects();
}

// Advances a damped spring whose angle xAcc and rate xdotAcc persist between calls, so it must run
// once per frame. The step counts sixtieths of a second: 1 at 60 fps and normal time scale. Left
// alone, the player's spring rests where activeness * acceleration = 10 * xAcc, so activeness 1
// and acceleration 20 settle at 2.
float VehicleBaseControl::CalcAngleFromAcceleration() {
    const float activeness = specsModified.visualLeanAngle_Forward_Activeness;
    const float inertia = specsModified.visualLeanAngle_Forward_Inertia;
    // Inertia is the divisor below; zero switches the lean off and leaves the spring state
    // untouched.
    if (inertia == 0.0f) return 0.0f;
    const auto& time = engine().time();
    const float step = time.timeScale * time.frameDeltaTime * 60.0f;
    const float accel =
        std::clamp((activeness * physicsState.acceleration_displayed() - 10.0f * xAcc - 60.0f * xdotAcc) / inertia,
                   -100.0f, 100.0f);
    // The rate is advanced before the angle, and the angle uses the new rate. The clamps keep both
    // bounded when a long frame makes the step large.
    xdotAcc = std::clamp(xdotAcc + accel * step, -100.0f, 100.0f);
    xAcc = std::clamp(xAcc + xdotAcc * step, -1000.0f, 1000.0f);
    // Opponents lean far less, so that a field of cars does not sway like a fleet of boats.
    if (raceParticipant && !raceParticipant->IsPlayer()) xAcc *= 0.7f;
    // The opponents' factor goes into the stored angle, so their next frame starts from the
    // reduced lean.
    return xAcc;
}

// The same kind of spring, driven by yaw rate times forward speed, which is the sideways
// acceleration of the turn. Flying models lean the other way against 1.5 times the stiffness and
// damping: yaw rate 1 at speed 30 with activeness 1 rests at 30 / 15 = 2 on wheels and at -30 /
// 22.5 = -1.33 in flight.
float VehicleBaseControl::CalcAngleFromTurning() {
    const bool flying = IsFlyingModel();
    const float activeness = (flying ? -1.0f : 1.0f) * specsModified.visualLeanAngle_Side_Activeness;
    const float inertia = specsModified.visualLeanAngle_Side_Inertia;
    if (inertia == 0.0f) return 0.0f;
    const auto& time = engine().time();
    const float step = time.timeScale * time.frameDeltaTime * 60.0f;
    const float drive = activeness * physicsState.angularVelocity_local.y * physicsState.velocity_local.z;
    const float stiffness = flying ? 22.5f : 15.0f;
    const float damping = flying ? 75.0f : 50.0f;
    const float accel = std::clamp((drive - stiffness * xTurn - damping * xdotTurn) / inertia, -100.0f, 100.0f);
    xdotTurn = std::clamp(xdotTurn + accel * step, -100.0f, 100.0f);
    xTurn = std::clamp(xTurn + xdotTurn * step, -1000.0f, 1000.0f);
    if (raceParticipant && !raceParticipant->IsPlayer()) xTurn *= 0.7f;
    return xTurn;
}

void VehicleBaseControl::ApplyCurrentLeanAnglesAndLevitation() {
    const auto& s = specsModified;
    // Both springs advance here even if there is no chassis to turn. The two Max values must not
    // be negative, because std::clamp needs its lower bound at or below the upper one.
    const float pitch = -std::clamp(CalcAngleFromAcceleration(), -s.visualLeanAngle_Forward_Max, s.visualLeanAngle_Forward_Max);
    const float roll = std::clamp(CalcAngleFromTurning(), -s.visualLeanAngle_Side_Max, s.visualLeanAngle_Side_Max);

    if (IsFlyingModel()) {
        const auto& time = engine().time();
        // The hover target swings between 0.35 and 0.65, one cycle in 2 pi / 2.8, about 2.24 s.
        const float hover = (std::sin(static_cast<float>(time.realtimeSinceStartup()) * 2.8f) * 0.3f + 1.0f) * 0.5f;
        const auto& state = physicsState;
        // Back on the ground it settles in gently, faster the longer the contact lasts.
        const float rate =
            state.wheelContacts.anyContact
                ? clampUnit(time.timeScale *
                            static_cast<float>(engine::Clock::Now() - state.timeOfRegainingWheelGroundContact) * 0.0005f)
                : clampUnit(time.frameDeltaTime * 0.05f * 60.0f);
        // On the ground the rate reaches 1 once time scale times contact time is 2000, and
        // levitation then equals the target. In the air it closes 5 percent of the gap per frame
        // at 60 fps.
        levitation += (hover - levitation) * rate;
        // Both bodies get the same height, as the detail level shows one in place of the other.
        if (chassisGO) chassisGO->transform().setLocalPosition({0.0f, levitation, 0.0f});
        if (totalGO) totalGO->transform().setLocalPosition({0.0f, levitation, 0.0f});
    }

    if (!chassisGO) return;
    // The lean is added to the body's rotation afresh each frame, not to the chassis's own, so it
    // cannot pile up.
    const glm::quat body = visibleVehicle ? visibleVehicle->transform().rotation() : transform().rotation();
    chassisGO->transform().setRotation(engine::math::fromEuler(engine::math::toEuler(body) + glm::vec3(pitch, 0.0f, roll)));
    if (totalGO) totalGO->transform().setRotation(chassisGO->transform().rotation());
}

// Null unless the car takes part in a race that has a controller. A camera found once is reused
// for as long as the handle yields it; otherwise the search by name is repeated on the next call.
MainCameraControl* VehicleBaseControl::FindRaceCamera() {
    const RaceParticipant* participant = raceParticipant;
    if (!participant || !participant->currentRace || !participant->currentRace->raceController) return nullptr;
    if (MainCameraControl* known = raceCamera_.get()) return known;
    engine::SceneObject* builder = engine().find(IMapController::kObjectName);
    if (!builder || !builder->getComponent<IMapController>()) return nullptr;
    engine::SceneObject* cameraObject = engine().find(MainCameraControl::kObjectName);
    MainCameraControl* camera = cameraObject ? cameraObject->getComponent<MainCameraControl>() : nullptr;
    raceCamera_ = camera;
    return camera;
}

// Without a race camera there is no distance to judge by, so all five effects keep their last
// state.
void VehicleBaseControl::ApplyVisualEffects() {
    MainCameraControl* camera = FindRaceCamera();
    if (!camera) return;
    const glm::vec3 toCamera = camera->transform().position() - transform().position();
    // The distance stays squared, which saves a root; every threshold passed below must be squared
    // too.
    const float d = glm::dot(toCamera, toCamera);
    SetDriftSmoke(d, kParticlesSqrDistance);
    SetGrassSmoke(d, kParticlesSqrDistance);
    SetBoostParticles(d, kParticlesSqrDistance);
    SwitchVehicleDetailLevel(d, kFullDetailSqrDistance, kPropellorSqrDistance);
    SetBrakeLights(d, kBrakeLightsSqrDistance);
}

// Intensity rises by 0.2 of the gap per frame at 60 fps (0, 0.2, 0.36) and falls by 0.08, so from
// 1 it takes 36 frames to drop below the 0.05 cut-off. It is updated at any distance, so smoke has
// the right strength when the car comes into range.
void VehicleBaseControl::SetDriftSmoke(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera) {
    if (IsFlyingModel()) return;
    engine::ParticleEmitter* left = emitterOf(smokeDrift_L);
    engine::ParticleEmitter* right = emitterOf(smokeDrift_R);
    if (!left || !right) return;
    const auto& state = physicsState;
    const auto& time = engine().time();
    const auto ease = [&](float k) { return clampUnit(time.timeScale * time.frameDeltaTime * k * 60.0f); };
    if (state.drifting && state.wheelContacts.completeContact)
        particleIntensity_Drift += (1.0f - particleIntensity_Drift) * ease(0.2f);
    else
        particleIntensity_Drift -= particleIntensity_Drift * ease(0.08f);
    // A slide after landing skips the easing and smokes at full strength at once.
    if (state.slidingAfterLanding) particleIntensity_Drift = 1.0f;

    if (sqrDistanceToCamera < renderThresholdSqrDistanceToCamera && particleIntensity_Drift > 0.05f) {
        // 0.01428 is about 1 / 70, so c reaches 1 near speed 70. At full intensity the rate per
        // metre runs from 0.28 at standstill to 1.08.
        const float c = clampUnit(glm::length(state.velocity_meanRecent) * 0.01428f);
        for (engine::ParticleEmitter* e : {left, right}) {
            e->ratePerMetre = (c + 0.35f) * 0.8f * particleIntensity_Drift;
            if (std::fabs(state.velocity_local.z) > 1.0f) e->ratePerSecond = 5.0f;
            start(*e);
        }
    } else {
        for (engine::ParticleEmitter* e : {left, right}) {
            e->ratePerMetre = 0.0f;
            e->ratePerSecond = 0.0f;
            halt(*e);
        }
    }
}

// Needs all four emitters, else nothing changes, not even the intensity. Leaving loose ground
// keeps the last chosen material, so the dust fades out in its own look.
void VehicleBaseControl::SetGrassSmoke(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera) {
    if (IsFlyingModel()) return;
    engine::ParticleEmitter* emitters[] = {emitterOf(smokeGrass_FL), emitterOf(smokeGrass_FR), emitterOf(smokeGrass_RL),
                                           emitterOf(smokeGrass_RR)};
    for (engine::ParticleEmitter* e : emitters)
        if (!e) return;
    const auto& state = physicsState;

    int level = 0;
    switch (state.currentDrivingSurface) {
        case Surface::Sand_Shallow_Hills:
        case Surface::Sand_Shallow_Desert: selectedGrassSmokeMaterial = materialSmokeOffroadSand; level = 1; break;
        case Surface::Sand_Deep: selectedGrassSmokeMaterial = materialSmokeOffroadSand; level = 2; break;
        case Surface::Grass: selectedGrassSmokeMaterial = materialSmokeOffroadGrass; level = 2; break;
        default: break;  // asphalt smoke is loaded but, as tuned, never shown
    }
    // Shallow sand aims for half strength, deep sand and grass for full; incomplete wheel contact
    // aims for none.
    const float wanted = (!state.wheelContacts.completeContact || level == 0) ? 0.0f : (level == 1 ? 0.5f : 1.0f);
    particleIntensity_Grass += (wanted - particleIntensity_Grass) * clampUnit(engine().time().frameDeltaTime * 0.2f * 60.0f);

    if (sqrDistanceToCamera < renderThresholdSqrDistanceToCamera && particleIntensity_Grass > 0.1f) {
        // Speed 4 gives 0 and speed 114 gives 1. On shallow sand at speed 59, e is 0.5 and the
        // settled rate per metre is 0.5 * 5 * 0.5 = 1.25.
        const float e = clampUnit((glm::length(state.velocity_meanRecent) - 4.0f) * 0.0090909f);
        for (engine::ParticleEmitter* emitter : emitters) {
            if (selectedGrassSmokeMaterial) emitter->setMaterial(selectedGrassSmokeMaterial);
            emitter->ratePerMetre = e * 5.0f * particleIntensity_Grass;
            emitter->ratePerSecond = state.velocity_local.z > 4.0f ? particleIntensity_Grass * 30.0f : 0.0f;
            start(*emitter);
        }
    } else {
        for (engine::ParticleEmitter* emitter : emitters) {
            emitter->ratePerMetre = 0.0f;
            emitter->ratePerSecond = 0.0f;
            halt(*emitter);
        }
    }
}

// Runs for flying models too, and a missing outlet is skipped without stopping the other.
void VehicleBaseControl::SetBoostParticles(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera) {
    const auto& state = physicsState;
    const auto& time = engine().time();
    const float ease = clampUnit(time.timeScale * time.frameDeltaTime * 0.2f * 60.0f);
    particleIntensity_Boost += ((state.hasBoostActive ? 1.0f : 0.0f) - particleIntensity_Boost) * ease;
    const bool show = sqrDistanceToCamera < renderThresholdSqrDistanceToCamera && particleIntensity_Boost > 0.05f;
    const float c = clampUnit(glm::length(state.velocity_meanRecent) * 0.01428f);
    for (engine::SceneObject* outlet : {boostOutlet_L, boostOutlet_R}) {
        engine::ParticleEmitter* e = emitterOf(outlet);
        if (!e) continue;
        if (show) {
            e->ratePerMetre = (c + 0.35f) * 0.8f * particleIntensity_Boost;
            start(*e);
        } else {
            halt(*e);
        }
    }
}

void VehicleBaseControl::SwitchVehicleDetailLevel(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera,
                                                  float propellor_RenderThresholdSqrDistanceToCamera) {
    const bool hasPropellor = actualPropellor != nullptr;
    const auto showWheels = [this](bool on) {
        for (engine::SceneObject* wheel : {wheelContainerFL, wheelContainerFR, wheelContainerRL, wheelContainerRR})
            setActive(wheel, on);
    };
    // Tested first, so beyond this distance a propeller car is reduced to totalGO alone. Nearer,
    // the propeller stays visible at both detail levels.
    if (hasPropellor && sqrDistanceToCamera > propellor_RenderThresholdSqrDistanceToCamera) {
        setActive(totalGO, true);
        setActive(chassisGO, false);
        showWheels(false);
        setActive(actualPropellor, false);
        return;
    }
    // Chassis and wheels on one side and totalGO on the other are exclusive, so the car is never
    // drawn twice.
    const bool full = sqrDistanceToCamera <= renderThresholdSqrDistanceToCamera;
    setActive(totalGO, !full);
    setActive(chassisGO, full);
    showWheels(full);
    if (hasPropellor) setActive(actualPropellor, true);
}

void VehicleBaseControl::SetBrakeLights(float sqrDistanceToCamera, float renderThresholdSqrDistanceToCamera) {
    if (!lightsRear) return;
    // The -0.05 margin keeps the lights dark while the smoothed input hovers around zero.
    setActive(lightsRear, sqrDistanceToCamera < renderThresholdSqrDistanceToCamera && input.acceleration_Smoothed < -0.05f);
}
