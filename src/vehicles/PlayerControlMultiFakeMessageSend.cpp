/*
 * Builds a driving record each frame and, instead of sending it, gives it to the race controller
 * with a randomly drawn delay. The last record and delay are kept along with counts of records
 * handed on and dropped, so both outcomes can be read afterwards.
 */
#include "vehicles/PlayerControlMultiFakeMessageSend.h"

#include <cmath>

#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/PlayerControlSingle.h"

namespace {
RaceControllerHooks* controllerOf(RaceParticipant* participant) {
    if (participant == nullptr || participant->currentRace == nullptr) return nullptr;
    return participant->currentRace->raceController;
}
}  // namespace

void PlayerControlMultiFakeMessageSend::RunUpdate() {
    VehicleBaseControl::RunUpdate();
    // FetchInput passes false to FetchPlayerInput so that the notice is sent from here and not
    // twice in a frame.
    if (input.agressivelyTryingToBoost)
        if (RaceControllerHooks* controller = controllerOf(raceParticipant)) controller->AgressiveBoostingAsPlayer();
    SendDrivingInfo();
}

// The aggressive-boost notice comes after the visuals, in RunUpdate.
void PlayerControlMultiFakeMessageSend::FetchInput() { PlayerControlSingle::FetchPlayerInput(*this, false); }

void PlayerControlMultiFakeMessageSend::SendDrivingInfo() {
    MessageStructs::DrivingInfo02 record;
    record.sendTime = engine::Clock::Now();
    record.msgNr = msgNr;
    // Fixed at 0, as this class takes no race id from the controller.
    record.raceID = 0;
    record.mode = static_cast<int32_t>(mode);
    if (rigidbody != nullptr) {
        record.position = rigidbody->object().transform().position();
        record.rotation = rigidbody->object().transform().rotation();
        record.velocity = rigidbody->velocity();
        record.angularVelocity = rigidbody->angularVelocity();
    }
    record.input_Acceleration_Raw = input.acceleration_Raw;
    record.input_Turn = input.turn;
    record.isDrifting = physicsState.drifting;
    record.hasBoostActive = physicsState.hasBoostActive;
    ++msgNr;

    // Uniform over [min, max] inclusive, then truncated to whole milliseconds.
    const float drawn = engine().random().range(static_cast<float>(minTimeDelay), static_cast<float>(maxTimeDelay));
    // A draw of 97.8 becomes 97 ms.
    lastDelay_ms_ = static_cast<int64_t>(std::trunc(drawn));
    // Stored before the controller is looked up, so a dropped record can be read too.
    lastRecord_ = record;

    // The cast gives null both when there is no controller and when the hooks belong to some other
    // type than RaceController; either way the record counts as dropped, though its number is used
    // up.
    auto* controller = dynamic_cast<RaceController*>(controllerOf(raceParticipant));
    if (controller == nullptr) {
        ++dropped_;
        return;
    }
    ++handedOn_;
    controller->SendDrivingInfoToEnemyOnSameDevice(record, lastDelay_ms_);
}
