/*
 * Drives the local car and reports its state to the other phone. RunUpdate lets the base class
 * update first, then passes item and boost requests to the race controller, if there is one, and
 * finally sends the record that MakeDrivingInfo builds from the body, the input and the physics
 * state.
 */
#include "vehicles/PlayerControlMulti.h"

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothConnector.h"
#include "vehicles/PlayerControlSingle.h"

void PlayerControlMulti::RunUpdate() {
    VehicleBaseControl::RunUpdate();
    if (raceParticipant != nullptr && raceParticipant->currentRace != nullptr)
        if (RaceControllerHooks* controller = raceParticipant->currentRace->raceController) {
            if (input.hasToStartBoosting) controller->ActivateItem(*raceParticipant);
            if (input.agressivelyTryingToBoost) controller->AgressiveBoostingAsPlayer();
        }
    // Even frame counts send and odd ones do not: at 60 frames a second that makes 30 reports.
    if (engine().time().frameCount % 2 == 0) SendDrivingInfo();
}

// The item requests go to the race controller in RunUpdate, after the visuals.
void PlayerControlMulti::FetchInput() { VehicleInput::ReadInput(input, raceParticipant); }

MessageStructs::DrivingInfo02 PlayerControlMulti::MakeDrivingInfo() const {
    MessageStructs::DrivingInfo02 record;
    record.sendTime = engine::Clock::Now();
    record.msgNr = msgNr;
    record.raceID = raceID;
    record.mode = static_cast<int32_t>(mode);
    // Without a body the four motion fields keep the record's defaults, and the report is still
    // sent.
    if (rigidbody != nullptr) {
        record.position = rigidbody->position();
        record.rotation = rigidbody->rotation();
        record.velocity = rigidbody->velocity();
        record.angularVelocity = rigidbody->angularVelocity();
    }
    record.input_Acceleration_Raw = input.acceleration_Raw;
    record.input_Turn = input.turn;
    record.isDrifting = physicsState.drifting;
    record.hasBoostActive = physicsState.hasBoostActive;
    return record;
}

void PlayerControlMulti::SendDrivingInfo() {
    const MessageStructs::DrivingInfo02 record = MakeDrivingInfo();
    // Counted up after the record is built, so the first report carries 0. MakeDrivingInfo itself
    // uses up no number.
    ++msgNr;
    Connectivity::BluetoothConnector::Instance().sendMessage(MessageStructs::Keys::DRIVING_INFO_2, record);
}
