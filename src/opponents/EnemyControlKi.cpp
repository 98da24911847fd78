/*
 * Drives a car from an agent's discrete decisions instead of player input. SetInputKi eases those
 * decisions into the input state that the inherited driving code works from, and
 * ApplySpecificationOverrides sets the tuning by level and then by track. After each base update,
 * per frame and per physics step, the agent objects are moved to the body again.
 */
#include "opponents/EnemyControlKi.h"

#include <algorithm>

#include "core/MapDatabase.h"
#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "opponents/KIDatabase.h"
#include "vehicles/DrivingTime.h"

void EnemyControlKi::SetInputKi(int acceleration, int turn, int drift) {
    SetInputKi(acceleration, turn, drift, engine().time().frameDeltaTime, DrivingTime::Now());
}

void EnemyControlKi::SetInputKi(int acceleration, int turn, int drift, float dt_s, int64_t now_ms) {
    const auto a = static_cast<float>(acceleration);
    // Compared before acceleration_Raw is overwritten below, or no change would be seen. The -1
    // means never stamped, so the first call stamps even with an equal value.
    if (a != input.acceleration_Raw || input.timeOfLastRawAccelerationChange == -1)
        input.timeOfLastRawAccelerationChange = now_ms;
    // At dt 1/60 s the share is 0.1, so a turn from 0 towards 1 goes 0.1, 0.19, 0.271. The clamp
    // stops a frame longer than 1/6 s from overshooting the target.
    input.turn += (static_cast<float>(turn) - input.turn) * std::clamp(dt_s * 0.1f * 60.0f, 0.0f, 1.0f);
    input.acceleration_Raw = a;
    input.acceleration_Smoothed += (a - input.acceleration_Smoothed) * std::clamp(dt_s * 0.09f * 60.0f, 0.0f, 1.0f);
    input.drifting = drift == 1;
}

void EnemyControlKi::CheckForBoostItems() {
    if (raceParticipant && raceParticipant->currentItemReadyForUse == ItemType::BOOST_SPEED) raceParticipant->UseItem();
}

void EnemyControlKi::Initialise() {
    catchUpScaling = 0.15f;
    input.acceleration_Raw = 1.0f;
    // Set to the raw value so that the car starts at full throttle without easing up from zero.
    input.acceleration_Smoothed = 1.0f;
    input.timeOfLastRawAccelerationChange = DrivingTime::Now();
}

void EnemyControlKi::ApplySpecificationOverrides() {
    // NOT_SELECTED has no row in KIDatabase, so looking up its folder would throw; the
    // specification already present is kept.
    if (kiType != AvailableKis::NOT_SELECTED) {
        const Specification level = AssignRandomizedKISpecs(LoadSpecificationRaw(KIDatabase::GetSpecsFolderName(kiType)).Unpack());
        specsOriginal = level;
        specsModified = level;
    }
    if (map != AvailableMaps::NOT_SELECTED) {
        const std::optional<Map::Specification> track = MapDatabase::GetSpecification(map);
        if (track && track->aiEnemyPowerOverride.enabled) {
            // Builds on specsOriginal as the level left it, so this has to come second; the other
            // way round the level would erase the track's override.
            const Specification overridden = ApplyMapAiPowerOverride(specsOriginal, *track);
            specsOriginal = overridden;
            specsModified = overridden;
        }
    }
}

void EnemyControlKi::MoveAgentObjects() {
    if (!rigidbody) return;
    const glm::vec3 position = rigidbody->position() + glm::vec3(0.0f, kAgentHeight, 0.0f);
    const glm::quat rotation = rigidbody->rotation();
    for (engine::SceneObject* agent : {mlWrapper, lostKiWrapper, kiSystem})
        if (agent) agent->transform().setPositionAndRotation(position, rotation);
}

void EnemyControlKi::RunUpdate() {
    VehicleBaseControl::RunUpdate();
    MoveAgentObjects();
    // The race and its controller may be absent, so the whole chain is tested before the held item
    // is activated.
    if (input.hasToStartBoosting && raceParticipant && raceParticipant->currentRace &&
        raceParticipant->currentRace->raceController)
        raceParticipant->currentRace->raceController->ActivateItem(*raceParticipant);
}

void EnemyControlKi::RunFixedUpdate() {
    VehicleBaseControl::RunFixedUpdate();
    MoveAgentObjects();
}
