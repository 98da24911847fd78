/*
 * Replays a rocket from received records. Each physics step first checks the timeout, then takes
 * over a newer record, then reckons the reported pose forward and eases the kinematic body towards
 * it. The reckoned state (posESS, velocityESS, timeOfESS) is kept between steps and replaced whole
 * by each accepted record. Once exploded, by message or timeout, only the drift runs.
 */
#include "vehicles/FollowRocket_Enemy.h"

#include <algorithm>
#include <typeinfo>

#include "core/LocalTestMultiplayerRace.h"
#include "core/RaceController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothConnectionHooks.h"

void FollowRocket_Enemy::Initialise() {
    timeOfBirth = engine::Clock::Now();
    // The copy is placed by the reports, never pushed about by the physics.
    if (engine::RigidBody* body = Body()) body->setKinematic(true);
    engine::Log::info("rocket {} copied", ID);
}

void FollowRocket_Enemy::VisuallyExplode(const glm::vec3& speed) {
    // Message and timeout can both arrive; whichever comes first shows the explosion.
    if (alreadyExploded) return;
    const glm::vec3 at = transform().position();
    engine::Log::info("rocket {} copy exploded at {:.1f} {:.1f} {:.1f}: {}", ID, at.x, at.y, at.z,
                      glm::dot(speed, speed) > 0.0f ? "hit" : "miss");
    ShowExplosion(speed);
}

std::optional<int64_t> FollowRocket_Enemy::LocalTimeOf(int64_t peerSendTime_ms) const {
    RaceController* controller = Controller();
    if (controller == nullptr) return std::nullopt;
    // The same-phone test race reads its own clock.
    if (const Race* race = controller->currentRace(); race != nullptr && typeid(*race) == typeid(LocalTestMultiplayerRace))
        return peerSendTime_ms;
    const BluetoothConnectionHooks* link = controller->bluetoothConnection();
    if (link == nullptr || !link->TimeSyncFinished()) return std::nullopt;
    // The offset is the other clock minus this one: a send time of 5000 with an offset of 1200 is
    // 3800 here.
    return peerSendTime_ms - link->TimeSyncResult();
}

void FollowRocket_Enemy::RunFixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    RaceController* controller = Controller();
    // 1. No explosion message in time: explode here.
    if (!alreadyExploded && GameAge_ms() > lifeTime + 1000) {
        const glm::vec3 at = transform().position();
        engine::Log::info("rocket {} copy exploded at {:.1f} {:.1f} {:.1f}: timeout", ID, at.x, at.y, at.z);
        ShowExplosion(glm::vec3(0.0f));
        if (controller != nullptr) controller->ExplodeRocket_AsEnemyWhenNoBTMessageArrives(*this);
    }
    // 2. The newest report.
    if (!alreadyExploded && controller != nullptr) {
        const auto record = controller->GetLatestRocketFollowingStateBT(ID);
        // Repeated or overtaken records and those of another race are dropped; starting at -1 lets
        // number 0 through.
        if (record && record->raceID == raceID && record->msgNr > lastUnpackedMsgNr) {
            // Counted as used even if its time cannot be placed, so the same record is not tried
            // again.
            lastUnpackedMsgNr = record->msgNr;
            // A report whose time cannot be placed on this phone's clock cannot be reckoned from.
            if (const auto local = LocalTimeOf(record->sendTime)) {
                latestRocketData = *record;
                posESS = record->position;
                rotESS = record->rotation;
                velocityESS = record->velocity;
                timeOfESS = *local;
                recordTime_ = *local;
            }
        }
    }
    engine::RigidBody* body = Body();
    if (body == nullptr) return;
    // 3. Move.
    if (useAfterExplosionDynamics) {
        // The body has been kinematic since Initialise, so no switch is needed.
        DriftAfterExplosion(dt, false);
        return;
    }
    if (timeOfESS < 0 || !latestRocketData) return;
    const int64_t now = engine::Clock::Now();
    // Reckon at most 0.1 s per step and never more than 1 s past the report.
    const int64_t until = std::min(now, recordTime_ + kMaxReckoningPastRecord_ms);
    // A record 250 ms old gives e = 0.1, and one stamped ahead of this clock gives 0.
    const float e = std::clamp(static_cast<float>(until - timeOfESS) / 1000.0f, 0.0f, kMaxReckoningStep_s);
    // Velocity is advanced before position, so the acceleration already counts in this step's
    // movement.
    velocityESS += latestRocketData->acceleration * e;
    posESS += velocityESS * e;
    // Moves up to the full time even when e was capped, so the remainder is dropped and not made
    // up later; max keeps the time from running backwards.
    timeOfESS = std::max(timeOfESS, until);
    // 0.24 of the gap per 0.02 s step, which spreads the jump a new record causes.
    const float f = engine::math::clamp01(dt * 0.2f * 60.0f);
    body->movePosition(body->position() + (posESS - body->position()) * f);
    body->moveRotation(engine::math::slerpUnclamped(body->rotation(), rotESS, f));
}
