// The race controller's countdown: the start at now + 4000 ms, the multiplayer ready handshake
// and its Bluetooth listeners, the client's conversion of the server's start time, the end of
// the countdown (everyone into the race) and the other phone's finishing time.
#include <typeinfo>

#include "core/MultiplayerRace.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceIdHolder.h"
#include "core/RaceUiHooks.h"
#include "core/RaceVehicle.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "multiplayer/Basic.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/Countdown.h"
#include "multiplayer/RaceResult.h"

using MessageStructs::Keys;
using MessageStructs::keyByte;

namespace {

bool isExactlyMultiplayer(const Race* race) { return race != nullptr && typeid(*race) == typeid(MultiplayerRace); }

Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }

}  // namespace

void RaceController::StartCountdown() {
    if (!race_) {
        engine::Log::error("RaceController: StartCountdown without a race");
        return;
    }
    const int64_t start = engine::Clock::Now() + kCountdownDuration_ms;
    race_->startTime = start;
    countdown_ = CountdownHandler::GenerateRunningCountdown(start);
    if (RaceUiHooks* ui = GetRaceUIController()) ui->ShowCountdown(kCountdownDuration_ms);
    startTask(CountdownEndWatch());
    if (isExactlyMultiplayer(race_.get()) && bluetoothConnection() != nullptr && bluetoothConnection()->Connected()) {
        const auto& race = static_cast<const MultiplayerRace&>(*race_);
        connector().sendMessage(Keys::START_COUNTDOWN, MessageStructs::Countdown(engine::Clock::Now(), start, race.id));
    }
}

void RaceController::MeReadyForCountdown() {
    if (!isExactlyMultiplayer(race_.get())) return;
    if (RaceParticipant* player = race_->FindPlayer()) player->raceState = RaceParticipant::State::READY_TO_START_COUNTDOWN;
    CheckForCountdownStart();
    if (bluetoothConnection() != nullptr && bluetoothConnection()->Connected()) {
        connector().sendMessage(Keys::READY_TO_START_COUNTDOWN, MessageStructs::Basic(engine::Clock::Now()));
        if (!readyRepeat_.valid() || !isTaskRunning(readyRepeat_)) readyRepeat_ = startTask(RepeatReadyUntilCountdown());
    }
}

engine::Task RaceController::RepeatReadyUntilCountdown() {
    // A ready report that arrives while the other phone is still changing scenes is emptied out of
    // its store with the menu's messages, and both phones would wait for ever: say it again each
    // second until the countdown runs.
    for (;;) {
        co_await engine::waitRealSeconds(kReadyRepeatInterval_s);
        if (!race_ || countdown_) co_return;
        RaceParticipant* player = race_->FindPlayer();
        if (player == nullptr || player->raceState != RaceParticipant::State::READY_TO_START_COUNTDOWN) co_return;
        if (bluetoothConnection() == nullptr || !bluetoothConnection()->Connected()) co_return;
        connector().sendMessage(Keys::READY_TO_START_COUNTDOWN, MessageStructs::Basic(engine::Clock::Now()));
    }
}

void RaceController::EnemyReadyForCountdown() {
    if (!race_) return;  // the report stays stored until the race exists
    // Take the reports, so a later look into the store does not count them again.
    connector().getMessagesOfType<MessageStructs::Basic>(Keys::READY_TO_START_COUNTDOWN);
    if (RaceParticipant* enemy = race_->FindHumanMultiplayerEnemy())
        if (enemy->raceState != RaceParticipant::State::IN_RACE && enemy->raceState != RaceParticipant::State::IN_FINISH)
            enemy->raceState = RaceParticipant::State::READY_TO_START_COUNTDOWN;
    CheckForCountdownStart();
}

void RaceController::CheckForCountdownStart() {
    engine::Log::info("BT: All Participants Ready For Countdown");
    if (!isExactlyMultiplayer(race_.get())) return;
    // The scene builder's helper may hold the key-9 listener instead of this controller; its call
    // lands here, so a ready report still in the store marks the other phone's player here.
    if (connector().messageStorage().countOfKey(keyByte(Keys::READY_TO_START_COUNTDOWN)) > 0) {
        EnemyReadyForCountdown();
        return;
    }
    for (const auto& participant : race_->Participants())
        if (participant->raceState != RaceParticipant::State::READY_TO_START_COUNTDOWN) return;
    if (bluetoothConnection() == nullptr || !bluetoothConnection()->Server()) return;
    // One countdown per race: a repeated ready report must not restart it with a new start time.
    if (countdown_) return;
    auto& race = static_cast<MultiplayerRace&>(*race_);
    race.SetID(MultiplayerRace::GenerateID());
    GiveRaceIdToCars(race.id);
    StartCountdown();
}

void RaceController::Command_StartCountdown() {
    const auto messages = connector().getMessagesOfType<MessageStructs::Countdown>(Keys::START_COUNTDOWN);
    if (messages.empty()) {
        engine::Log::error("Keine START_COUNTDOWN Message im Nachrichtenspeicher vorhanden");
        return;
    }
    if (!race_) return;
    if (countdown_) {
        engine::Log::warning("BT: a second START_COUNTDOWN was ignored; the countdown already runs");
        return;
    }
    BluetoothConnectionHooks* link = bluetoothConnection();
    if (link == nullptr || !link->TimeSyncFinished()) {
        // Without the clock offset the server's start cannot be converted into this phone's clock.
        engine::Log::error("BT: START_COUNTDOWN arrived before the clock synchronisation; countdown not started");
        return;
    }
    const MessageStructs::Countdown& first = messages.front();
    race_->startTime = first.dataTime - link->TimeSyncResult();
    if (auto* race = dynamic_cast<MultiplayerRace*>(race_.get())) race->SetID(first.raceID);
    GiveRaceIdToCars(first.raceID);
    countdown_ = CountdownHandler::GenerateRunningCountdown(race_->startTime);
    if (RaceUiHooks* ui = GetRaceUIController())
        ui->ShowCountdown(countdown_->CheckRemainingTime());
    else
        engine::Log::info("BT: The RaceUI was null");
    startTask(CountdownEndWatch());
}

void RaceController::GiveRaceIdToCars(int32_t raceID) {
    for (const auto& participant : race_->Participants()) {
        if (participant->vehicle == nullptr) continue;
        const auto control = participant->vehicle->GetControlClass();
        if (control != RaceVehicle::ControlClass::PlayerControlMulti && control != RaceVehicle::ControlClass::EnemyControlMulti)
            continue;
        if (auto* holder = dynamic_cast<RaceIdHolder*>(participant->vehicle.get())) holder->SetRaceID(raceID);
    }
}

engine::Task RaceController::CountdownEndWatch() {
    co_await engine::waitUntil([this] {
        return countdown_ && countdown_->CheckState() == CountdownHandler::CountdownState::ENDED;
    });
    EndCountdown();
}

void RaceController::EndCountdown() {
    if (race_) {
        if (isExactlyMultiplayer(race_.get())) {
            // Driving and rocket messages sent during the countdown belong to no running race.
            for (Keys key : {Keys::DRIVING_INFO_2, Keys::ROCKET_FOLLOWING_GENERATION, Keys::ROCKET_FOLLOWING_EXPLOSION,
                             Keys::ROCKET_FOLLOWING_DATA})
                connector().ClearMessageStorageForKey(keyByte(key));
        }
        for (const auto& participant : race_->Participants()) {
            participant->raceState = RaceParticipant::State::IN_RACE;
            if (participant->vehicle != nullptr) participant->vehicle->SetMode(VehicleMode::RACING);
        }
    }
    countdown_.reset();
}

void RaceController::Command_SubmitRaceTime() {
    for (const auto& message : connector().getMessagesOfType<MessageStructs::RaceResult>(Keys::SUBMIT_RACE_TIME)) {
        engine::Log::info("Participant {} finished with time: {}", message.participantID, message.raceTime);
        if (!race_) continue;
        // Only the other phone's own player can be finished by its report, and only once while it races.
        RaceParticipant* enemy = race_->FindHumanMultiplayerEnemy();
        if (enemy == nullptr || enemy->ID != message.participantID) {
            engine::Log::warning("BT: race time for participant {} ignored: not the other phone's player",
                                 message.participantID);
            continue;
        }
        if (enemy->raceState != RaceParticipant::State::IN_RACE) {
            engine::Log::warning("BT: race time for participant {} ignored: it is not racing", message.participantID);
            continue;
        }
        enemy->raceState = RaceParticipant::State::IN_FINISH;
        enemy->raceTime = message.raceTime;
        engine::Log::info("Multiplayer enemy is in Finish");
    }
}

void RaceController::RegisterBluetoothListeners() {
    // The listeners hold a checked reference: a listener left behind by a scene change finds the
    // controller gone and does nothing.
    const engine::ComponentRef<RaceController> self(this);
    auto listen = [&](Keys key, void (RaceController::*handler)()) {
        connector().registerMessageListenerForKey(keyByte(key), [self, handler] {
            if (RaceController* controller = self.get()) (controller->*handler)();
        });
    };
    listen(Keys::READY_TO_START_COUNTDOWN, &RaceController::EnemyReadyForCountdown);
    listen(Keys::START_COUNTDOWN, &RaceController::Command_StartCountdown);
    listen(Keys::SUBMIT_RACE_TIME, &RaceController::Command_SubmitRaceTime);
    listen(Keys::ROCKET_FOLLOWING_GENERATION, &RaceController::Command_GenerateRocketFollow_AsBTEnemy);
    listen(Keys::ROCKET_FOLLOWING_EXPLOSION, &RaceController::Command_ExplodeRocketFollow_AsBTEnemy);
    listen(Keys::PAUSE_GAME, &RaceController::OnBtPauseGame);
    listen(Keys::UNPAUSE_GAME, &RaceController::OnBtUnpauseGame);
    listen(Keys::HARD_EXIT_GAME, &RaceController::OnBtHardExitGame);
    listen(Keys::RESTART_GAME, &RaceController::OnBtRestartRace);
    // A listener hears only what arrives after it registers; a ready report the other phone sent
    // while this scene was still loading is waiting in the store and would be lost, and with it
    // the countdown.
    if (connector().messageStorage().countOfKey(keyByte(Keys::READY_TO_START_COUNTDOWN)) > 0) EnemyReadyForCountdown();
}
