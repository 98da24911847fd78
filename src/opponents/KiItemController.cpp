/*
 * Turns a held item into an activation by means of endless coroutines that sleep a random time,
 * run one check and sleep again. The checks read the held item and the rank from the car's
 * participant, looked up afresh through the car control each time. Activation goes through that
 * participant's race and its race controller, and does nothing while a link in that chain is null.
 */
#include "opponents/KiItemController.h"

#include <glm/geometric.hpp>

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "opponents/EnemyControlKi.h"

RaceParticipant* KiItemController::Own() const { return enemyControlKi ? enemyControlKi->raceParticipant : nullptr; }

void KiItemController::onStart() {
    // Leaving here starts no routine and keeps the rival list empty.
    if (!engine().find("GameFlowController")) {
        setEnabled(false);
        return;
    }
    startTask(RocketRoutine());
    startTask(BoostRoutine());
    // The rivals are collected once, as plain pointers. Both routines wait at least 1 s before
    // their first check, so the list is filled by then.
    if (RaceParticipant* own = Own(); own && own->currentRace)
        for (const auto& p : own->currentRace->Participants())
            if (p.get() != own) _raceParticipants.push_back(p.get());
}

void KiItemController::Activate() {
    RaceParticipant* own = Own();
    if (own && own->currentRace && own->currentRace->raceController) own->currentRace->raceController->ActivateItem(*own);
}

void KiItemController::CheckRocket() {
    const RaceParticipant* own = Own();
    if (!own || own->currentItemReadyForUse != ItemType::SHOOT_FOLLOW_ROCKET) return;
    const glm::vec3 here = object().transform().position();
    // The first match in list order ends the search, not the nearest car. A smaller rank is
    // better: at rank 3, cars ranked 1 and 2 qualify.
    for (const RaceParticipant* p : _raceParticipants)
        if (p->vehicle && glm::distance(p->vehicle->GetRigidbodyPosition(), here) < kRocketReach &&
            p->currentRank < own->currentRank) {
            Activate();
            return;
        }
    // Reached when no rival matched. The draws 0 and 1 out of 0 to 9 fire.
    if (engine().random().range(0, 10) < 2) Activate();
}

void KiItemController::CheckBoost() {
    const RaceParticipant* own = Own();
    if (own && own->currentItemReadyForUse == ItemType::BOOST_SPEED) Activate();
}

engine::Task KiItemController::RocketRoutine() {
    for (;;) {
        co_await engine::waitSeconds(engine().random().range(1.0f, 15.0f));
        CheckRocket();
    }
}

engine::Task KiItemController::BoostRoutine() {
    for (;;) {
        co_await engine::waitSeconds(engine().random().range(1.0f, 10.0f));
        CheckBoost();
    }
}

engine::Task KiItemController::RefillRoutine(ItemType type) {
    for (;;) {
        co_await engine::waitSeconds(engine().random().range(1.0f, 10.0f));
        if (RaceParticipant* own = Own(); own && own->currentRace) {
            bool pickedUp = false, added = false;
            own->currentRace->RaceParticipantInBoostItem(own, type, pickedUp, added);
        }
    }
}

engine::Task KiItemController::RandomShootingRoutine() {
    for (;;) {
        co_await engine::waitSeconds(engine().random().range(1.0f, 5.0f));
        const RaceParticipant* own = Own();
        if (own && own->currentItemReadyForUse == ItemType::SHOOT_FOLLOW_ROCKET) Activate();
    }
}
