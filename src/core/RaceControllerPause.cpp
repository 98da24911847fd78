// The race controller's pause, resume, quit and restart, and the other phone's commands for them.
// Race times are measured from the race's start, so shifting the start by every pause keeps
// pauses out of race and lap times.
#include <typeinfo>

#include "core/AudioControllerHooks.h"
#include "core/GameFlowHooks.h"
#include "core/MultiplayerRace.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceUiHooks.h"
#include "core/User.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/Basic.h"
#include "multiplayer/BluetoothConnector.h"

using MessageStructs::Keys;

namespace {

bool isMultiplayer(const Race* race) { return dynamic_cast<const MultiplayerRace*>(race) != nullptr; }
bool isExactlyMultiplayer(const Race* race) { return race != nullptr && typeid(*race) == typeid(MultiplayerRace); }

void sendCommand(Keys key) { Connectivity::BluetoothConnector::Instance().sendMessage(key, MessageStructs::Basic(0)); }

// The command records carry nothing but their arrival; dropping them keeps the key's store empty.
void dropCommands(Keys key) { Connectivity::BluetoothConnector::Instance().ClearMessageStorageForKey(MessageStructs::keyByte(key)); }

}  // namespace

void RaceController::PauseGame(bool initiator, RaceUiHooks* raceUiController) {
    if (_gameIsPaused) return;
    if (race_ && race_->isPlayerFinished) {
        // The results are up and the race interface is gone; freezing this phone would only
        // stop its results from filling in. The other phone pauses alone.
        engine::Log::info("RaceController: pause ignored, the local player has finished");
        return;
    }
    _gameIsPaused = true;
    _timeOfPauseStart = engine::Clock::Now();
    if (countdown_ && countdown_->State() == CountdownHandler::CountdownState::ACTIVE)
        countdown_->SetState(CountdownHandler::CountdownState::PAUSED);

    if (AudioControllerHooks* sounds = audio())
        sounds->MuteCarSounds();
    else
        WarnAudioControllerMissing();

    // Always to 0: a scale that some other part (the tutorial's slow motion) had already brought
    // to 0 must not be flipped to 1 by a pause. Resume gives back the scale in force now.
    _timeScaleBeforePause = engine().time().timeScale;
    engine().setTimeScale(0.0f);

    if (!engine().scenes().isLoaded(kPauseMenuScene))
        engine().scenes().load(kPauseMenuScene, engine::LoadSceneMode::Additive);
    if (raceUiController != nullptr) raceUiController->HideRaceUi();

    if (initiator && isExactlyMultiplayer(race_.get())) sendCommand(Keys::PAUSE_GAME);
}

void RaceController::UnPauseGame(bool initiator) {
    if (!_gameIsPaused) return;
    _gameIsPaused = false;
    const int64_t d = engine::Clock::Now() - _timeOfPauseStart;
    _totalTimeInPause += d;
    if (race_) race_->startTime += d;
    if (countdown_) {
        countdown_->SetStartTime(race_ ? race_->startTime : countdown_->StartTime() + d);
        countdown_->SetState(CountdownHandler::CountdownState::ACTIVE);
    }
    engine::Log::info("Duration of Pause: {}", d);
    engine::Log::info("Total Duration in Pause: {}", _totalTimeInPause);

    if (AudioControllerHooks* sounds = audio())
        sounds->SetCarSoundVolume(User::Instance().settings.audioPercentageOfMaxVolume);
    else
        WarnAudioControllerMissing();

    engine().setTimeScale(_timeScaleBeforePause > 0.0f ? _timeScaleBeforePause : 1.0f);
    if (RaceUiHooks* ui = GetRaceUIController()) {
        ui->ShowRaceUi();
        ui->SetOnScreenControls();
    }
    while (engine().scenes().unload(kPauseMenuScene)) {
    }
    while (engine().scenes().unload(kSettingsMenuScene)) {
    }

    if (initiator && isMultiplayer(race_.get())) sendCommand(Keys::UNPAUSE_GAME);
}

void RaceController::OnHardExitGame() {
    if (hardExitExecuted || _restartExecuted) return;
    if (isExactlyMultiplayer(race_.get())) sendCommand(Keys::HARD_EXIT_GAME);
    Quit();
}

void RaceController::OnRestartRace() {
    if (_restartExecuted || hardExitExecuted) return;
    if (isExactlyMultiplayer(race_.get())) sendCommand(Keys::RESTART_GAME);
    Restart();
}

void RaceController::Quit() {
    hardExitExecuted = true;
    engine().setTimeScale(1.0f);
    if (gameFlowController != nullptr)
        gameFlowController->LeaveGameHardExit();
    else
        engine::Log::error("RaceController: quit without a game flow");
}

void RaceController::Restart() {
    _restartExecuted = true;
    engine().setTimeScale(1.0f);
    if (gameFlowController != nullptr)
        gameFlowController->RestartRace();
    else
        engine::Log::error("RaceController: restart without a game flow");
}

void RaceController::OnBtPauseGame() {
    dropCommands(Keys::PAUSE_GAME);
    engine::SceneObject* object = engine().find(RaceUiHooks::kObjectName);
    PauseGame(false, object != nullptr ? object->getComponent<RaceUiHooks>() : nullptr);
}

void RaceController::OnBtUnpauseGame() {
    dropCommands(Keys::UNPAUSE_GAME);
    UnPauseGame(false);
}

void RaceController::OnBtHardExitGame() {
    dropCommands(Keys::HARD_EXIT_GAME);
    if (!hardExitExecuted && !_restartExecuted) Quit();
}

void RaceController::OnBtRestartRace() {
    dropCommands(Keys::RESTART_GAME);
    if (!_restartExecuted && !hardExitExecuted) Restart();
}
