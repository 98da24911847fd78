/*
 * Runs the tutorial as a series of screens over a live race. StartTask waits for the race and the
 * car, then shows the intro; its continue button opens the first help page, and track triggers
 * open later ones through NewCheckpointReached. Closing a page in OnContinueHelpScreen gives
 * control back and, for some pages, starts a task that waits until the player has done what was
 * taught. The slow-down and speed-up tasks both drive the engine's time scale, so starting one
 * stops the other through its handle. The steering mode forced for the lessons is undone on exit
 * or destruction.
 */
#include "frontend/tutorial/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "core/GameFlowController.h"
#include "core/IRaceCamera.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/SavingSystem.h"
#include "core/SceneNames.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/UserNameRule.h"
#include "frontend/audio/AudioController.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/raceui/RaceUiController.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr const char* kLoadingScene = "LoadingScene";

// An empty reference is skipped, so a screen that lacks an element still works with the rest.
void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::SceneObject* o = ref.get()) o->setActive(on);
}

// Switches the component's whole object, not just the component, so a button disappears together
// with its children.
template <class T>
void setActive(const engine::ComponentRef<T>& ref, bool on) {
    if (T* c = ref.get()) c->object().setActive(on);
}

}  // namespace

// These lines appear on the game screen while the player drives, after the help page has been
// closed. The check tasks later replace some of them with praise.
const char* TutorialController::PageText(TutorialCheckpointType type) {
    switch (type) {
        case TutorialCheckpointType::ACCELERATION: return "Press right side to accelerate";
        case TutorialCheckpointType::BREAKING: return "Press left side to break";
        case TutorialCheckpointType::STEERING: return "Tilt your device like a steering wheel to steer";
        case TutorialCheckpointType::ITEM: return "Double tap right side to use an item";
        case TutorialCheckpointType::DRIFT: return "To drift, press both sides at the same time while steering";
        case TutorialCheckpointType::FINISH: return "";
    }
    return "";
}

void TutorialController::onStart() {
    if (engine::InputField* field = nameInputField.get()) {
        field->characterLimit = kNameLimit;
        field->onValueChanged.addListener([this](const std::string& text) { OnInputFieldValueChanged(text); });
    }
    if (engine::Button* b = continueButtonHelpScreen.get()) b->onClick.addListener([this] { OnContinueHelpScreen(); });
    if (engine::Button* b = continueButtonIntroScreen.get()) b->onClick.addListener([this] { OnContinueIntro(); });
    if (engine::Button* b = exitButton.get()) b->onClick.addListener([this] { OnExitButton(); });
    if (engine::Button* b = skipTutorialButton.get()) b->onClick.addListener([this] { LeaveTutorial(); });
    if (QuestionPanel* panel = _questionPanel.get()) panel->Hide();
    // Nothing shows until the race is there to teach on: the scene is built with every screen
    // active, and the start waits frames for the race and the player's car.
    HideEverything();
    startTask(StartTask());
}

// Used twice: in onStart before the wait, and again in StartTask just before the intro, so that
// the intro opens from a known state with no leftover element showing.
void TutorialController::HideEverything() {
    setActive(skipTutorialButton, false);
    setActive(exitButton, false);
    setActive(continueButtonHelpScreen, false);
    setActive(continueButtonIntroScreen, false);
    DeactivateHelpObjects();
    HideScreens();
}

// Covers leaving by any route that skips ExitTutorialAndLoadMainMenu. After a normal exit the
// saved mode is already empty and this does nothing.
void TutorialController::onDestroy() { RestoreSteeringMode(); }

engine::Task TutorialController::StartTask() {
    co_await engine::waitUntil([this] {
        engine::SceneObject* o = engine().find("RaceController");
        _raceController = engine::ComponentRef<RaceController>(o ? o->getComponent<RaceController>() : nullptr);
        return _raceController.get() != nullptr;
    });
    // The references are fetched again on each poll, and the wait ends only when both the race
    // interface and the player's car exist. The code after it relies on this when it dereferences
    // _raceUiController without a test.
    co_await engine::waitUntil([this] {
        engine::SceneObject* o = engine().find(RaceUiHooks::kObjectName);
        _raceUiController = engine::ComponentRef<RaceUiController>(o ? o->getComponent<RaceUiController>() : nullptr);
        RaceController* controller = _raceController.get();
        Race* race = controller ? controller->currentRace() : nullptr;
        RaceParticipant* player = race ? race->FindPlayer() : nullptr;
        auto* car = player ? dynamic_cast<Vehicle*>(player->vehicle.get()) : nullptr;
        if (car) _vehicleBaseControl = car->object().ref();
        return _raceUiController.get() != nullptr && car != nullptr;
    });

    // The loading scene is removed only after both waits, so it can stay up until there is a car
    // to show.
    if (engine().scenes().isLoaded(kLoadingScene)) engine().scenes().unload(kLoadingScene);
    RaceUiController& ui = *_raceUiController.get();
    ui.HideRaceUi();
    ui.HideElementsForTutorial();
    if (AudioController* audio = Audio()) audio->PlayMusic(Playlists::MENU);
    Vehicle* car = Car();
    // The car is held here through the intro and the first help page; OnContinueHelpScreen
    // switches it to RACING when the ACCELERATION page is closed.
    if (car) car->SetMode(VehicleMode::STANDING);
    if (engine::SceneObject* camera = engine().find(IRaceCamera::kObjectName))
        if (auto* control = camera->getComponent<IRaceCamera>()) control->SetTarget(car ? &car->object() : nullptr);

    // The tutorial teaches tilt steering; the player's own choice stays saved and comes back.
    Settings& settings = User::Instance().settings;
    // An already stored mode is not overwritten, since by then the setting could hold TOUCHTILT
    // and the player's own choice would be lost.
    if (!savedSteeringMode_) savedSteeringMode_ = settings.steeringModeSetting;
    settings.steeringModeSetting = Settings::SteeringModeSetting::TOUCHTILT;

    HideEverything();
    started_ = true;
    ShowIntroScreen(settings.username.empty() ? IntroState::NAME : IntroState::TUTORIAL);
}

// Also hides the exit button, so the FINISH page has to switch it on after this call;
// OnContinueHelpScreen does that.
void TutorialController::DeactivateHelpObjects() {
    for (const engine::ObjectRef* help :
         {&accelerationHelp, &decelerationHelp, &steeringHelp, &driftHelp, &itemHelp, &finishHelp})
        setActive(*help, false);
    setActive(exitButton, false);
    setActive(sideSeparationLine, false);
}

void TutorialController::HideScreens() {
    setActive(helpScreen, false);
    setActive(gameScreen, false);
    setActive(introScreen, false);
}

// Both views and the button are switched off first, then the ones for this state on, so moving
// from the name page to the welcome needs no knowledge of what was showing.
void TutorialController::ShowIntroScreen(IntroState state) {
    _introState = state;
    setActive(nameIntro, false);
    setActive(tutorialIntro, false);
    setActive(continueButtonIntroScreen, false);
    setActive(introScreen, true);
    if (state == IntroState::TUTORIAL) {
        setActive(tutorialIntro, true);
        setActive(continueButtonIntroScreen, true);
    } else {
        setActive(nameIntro, true);
        const engine::InputField* field = nameInputField.get();
        // The field may already hold an acceptable name when the page opens, and no change event
        // would come for it, so the rule is applied once here.
        setActive(continueButtonIntroScreen, field && UserNameRule::Accept(field->text()).has_value());
    }
}

void TutorialController::OnInputFieldValueChanged(const std::string& text) {
    // The welcome page shows its continue button unconditionally; without this test a late text
    // change could hide it and leave no way forward.
    if (_introState != IntroState::NAME) return;
    setActive(continueButtonIntroScreen, UserNameRule::Accept(text).has_value());
}

void TutorialController::OnContinueIntro() {
    if (_introState == IntroState::NAME) {
        const engine::InputField* field = nameInputField.get();
        const auto name = UserNameRule::Accept(field ? field->text() : std::string());
        if (!name) return;  // the button is hidden then; a stray press changes nothing
        // Stores the value returned by the rule rather than the raw field text. The save goes
        // through the helper because the same settings object currently holds the tutorial's
        // steering mode.
        User::Instance().settings.username = *name;
        SaveSettingsKeepingSteeringMode();
        HideScreens();
        ShowIntroScreen(IntroState::TUTORIAL);
        return;
    }
    HideScreens();
    NewCheckpointReached(TutorialCheckpointType::ACCELERATION);
    if (AudioController* audio = Audio()) audio->UnMuteCarSounds();
    setActive(continueButtonIntroScreen, false);
}

// Entry point for each help page, from the intro and from the triggers alike. It clears the
// previous page completely before showing the new one, so pages can follow each other even if the
// last task was never carried out.
void TutorialController::NewCheckpointReached(TutorialCheckpointType type) {
    _helpScreenState = type;
    DeactivateHelpObjects();
    HideScreens();
    if (RaceUiController* ui = _raceUiController.get()) ui->HideRaceUi();
    setActive(helpScreen, true);
    setActive(continueButtonHelpScreen, true);
    setActive(skipTutorialButton, false);
    // The page opened by the intro finds the car standing, so there is no motion to slow down;
    // later pages meet it while driving.
    if (type != TutorialCheckpointType::ACCELERATION) StartSlowDown();
    // A check left over from the previous page would otherwise pass during this one, start the
    // speed-up behind the open help page and overwrite its text.
    StopTaskHandle(checkIfPlayerFollowedLastOrderTask);

    switch (type) {
        case TutorialCheckpointType::ACCELERATION:
            setActive(sideSeparationLine, true);
            setActive(accelerationHelp, true);
            break;
        case TutorialCheckpointType::BREAKING:
            setActive(sideSeparationLine, true);
            setActive(decelerationHelp, true);
            break;
        case TutorialCheckpointType::STEERING: setActive(steeringHelp, true); break;
        case TutorialCheckpointType::ITEM:
            setActive(items, false);
            setActive(sideSeparationLine, true);
            setActive(itemHelp, true);
            break;
        case TutorialCheckpointType::DRIFT: setActive(driftHelp, true); break;
        case TutorialCheckpointType::FINISH: {
            setActive(skipTutorialButton, false);
            setActive(finishHelp, true);
            RaceController* controller = _raceController.get();
            Race* race = controller ? controller->currentRace() : nullptr;
            // Takes away any item still ready for use, so the player reaches the end of the
            // lessons empty-handed.
            if (RaceParticipant* player = race ? race->FindPlayer() : nullptr) player->currentItemReadyForUse = ItemType::NONE;
            break;
        }
    }
    // The game screen is hidden at this point; the text is prepared now and seen once the player
    // continues.
    SetGameScreenText(PageText(type));
}

void TutorialController::OnContinueHelpScreen() {
    HideScreens();
    setActive(continueButtonHelpScreen, false);
    if (RaceUiController* ui = _raceUiController.get()) ui->ShowRaceUi();
    setActive(gameScreen, true);
    setActive(skipTutorialButton, true);
    // Each page resumes time in its own way. ACCELERATION, STEERING, DRIFT and FINISH speed up at
    // once, while BREAKING and ITEM stay in slow motion until their check passes and starts the
    // speed-up itself.
    switch (_helpScreenState) {
        case TutorialCheckpointType::ACCELERATION:
            if (Vehicle* car = Car()) car->SetMode(VehicleMode::RACING);
            StartSpeedUp();
            break;
        case TutorialCheckpointType::BREAKING:
            checkIfPlayerFollowedLastOrderTask = startTask(CheckBraked());
            HoldSlowMotion(0.1f, 0.5f);
            break;
        case TutorialCheckpointType::STEERING: StartSpeedUp(); break;
        case TutorialCheckpointType::ITEM:
            checkIfPlayerFollowedLastOrderTask = startTask(CheckItemUsed());
            HoldSlowMotion(0.02f, 0.25f);
            break;
        case TutorialCheckpointType::DRIFT:
            checkIfPlayerFollowedLastOrderTask = startTask(CheckDrifted());
            StartSpeedUp();
            break;
        case TutorialCheckpointType::FINISH:
            setActive(exitButton, true);
            setActive(skipTutorialButton, false);
            StartSpeedUp();
            break;
    }
}

// The volume is a share of the saved level: with a saved level of 0.8 and a factor of 0.5 the car
// plays at 0.4.
void TutorialController::HoldSlowMotion(float timeScale, float volumeFactor) {
    // A check that already passed (no boost in hand) has started the speed-up: leave it be.
    if (speedUpTask && isTaskRunning(*speedUpTask)) {
        StopTaskHandle(slowDownTask);
        return;
    }
    // The scale stays above zero so the world creeps on while the player reacts. A slow-down still
    // running has to be stopped as well, or its next step would pull the scale further down to 0.
    SetTimeScale(timeScale);
    if (AudioController* audio = Audio()) {
        audio->ShiftPitchCarSound(0.75f);
        audio->SetCarSoundVolume(SavedLevel() * volumeFactor);
    }
    StopTaskHandle(slowDownTask);
}

engine::Task TutorialController::CheckBraked() {
    co_await engine::waitUntil([this] {
        const Vehicle* car = Car();
        return car && car->GetAccelerationState() == AccelerationState::DECELERATING;
    });
    // StartSpeedUp stops only the two time-scale tasks, not this check, so the lines after it
    // still run.
    StartSpeedUp();
    SetGameScreenText("Perfect! Now continue following the track");
    checkIfPlayerFollowedLastOrderTask.reset();
}

engine::Task TutorialController::CheckItemUsed() {
    co_await engine::waitUntil([this] {
        RaceController* controller = _raceController.get();
        Race* race = controller ? controller->currentRace() : nullptr;
        const RaceParticipant* player = race ? race->FindPlayer() : nullptr;
        // Waits for the boost to be gone, whatever replaced it. A missing player also ends the
        // wait, so the slow motion cannot last forever for want of one.
        return !player || player->currentItemReadyForUse != ItemType::BOOST_SPEED;
    });
    StartSpeedUp();
    SetGameScreenText("Good Job! Continue following the track.");
    checkIfPlayerFollowedLastOrderTask.reset();
}

engine::Task TutorialController::CheckDrifted() {
    co_await engine::waitUntil([this] {
        const Vehicle* car = Car();
        return car && car->physicsState.drifting;
    });
    // The praise comes half a second after the drift begins. No speed-up is needed here because
    // closing the DRIFT page already started it.
    co_await engine::waitSeconds(0.5);
    SetGameScreenText("Nice! Almost there.");
    checkIfPlayerFollowedLastOrderTask.reset();
}

void TutorialController::StartSlowDown() {
    StopTaskHandle(speedUpTask);
    StopTaskHandle(slowDownTask);
    slowDownTask = startTask(SlowDown());
}

void TutorialController::StartSpeedUp() {
    StopTaskHandle(slowDownTask);
    StopTaskHandle(speedUpTask);
    speedUpTask = startTask(SpeedUp());
}

engine::Task TutorialController::SlowDown() {
    StopTaskHandle(speedUpTask);
    SetTimeScale(1.0f);
    while (TimeScale() > 0.1f) {
        SetTimeScale(TimeScale() + engine().time().frameDeltaTime * (-0.03f * 60.0f));
        SetCarPitchAndVolume(TimeScale());
        co_await engine::nextFrame();
    }
    SetTimeScale(0.0f);
    if (AudioController* audio = Audio()) audio->MuteCarSounds();
    // Clearing its own handle marks the task as finished, so a later StopTaskHandle has nothing to
    // stop.
    slowDownTask.reset();
}

// Raises the scale by 6 per second of frame time, which is 0.1 for a frame of 1/60 s. From a full
// stop it starts at 0.1, then goes to 0.2, 0.3 and so on, and ends at exactly 1.
engine::Task TutorialController::SpeedUp() {
    StopTaskHandle(slowDownTask);
    if (TimeScale() < 0.1f) SetTimeScale(0.1f);
    for (;;) {
        const float next = TimeScale() + engine().time().frameDeltaTime * (0.1f * 60.0f);
        // Written as a negation so that a NaN step also leaves the loop; a test for next >= 1
        // would let it continue.
        if (!(next < 1.0f)) break;  // never above 1, not even for a frame
        SetTimeScale(next);
        SetCarPitchAndVolume(TimeScale());
        co_await engine::nextFrame();
    }
    SetTimeScale(1.0f);
    if (AudioController* audio = Audio()) {
        audio->ShiftPitchCarSound(1.0f);
        audio->UnMuteCarSounds();
    }
    speedUpTask.reset();
}

void TutorialController::SetCarPitchAndVolume(float scale) {
    if (AudioController* audio = Audio()) {
        // Pitch runs from 0.5 to 1 while volume runs from 0 to the saved level. At scale 0.5 and a
        // saved level of 0.8 the pitch is 0.75 and the volume 0.4.
        audio->ShiftPitchCarSound(0.5f * scale + 0.5f);
        audio->SetCarSoundVolume(scale * SavedLevel());
    }
}

void TutorialController::LeaveTutorial() {
    // Read before time is stopped, so that "No" returns to the speed the player left, for example
    // the 0.1 held on the BREAKING page, rather than always to 1.
    timeScaleBeforeSkip_ = TimeScale();
    SetTimeScale(0.0f);
    if (AudioController* audio = Audio()) audio->MuteCarSounds();
    setActive(gameScreen, false);
    QuestionPanel* panel = _questionPanel.get();
    if (!panel) return;
    panel->Fill(
        kSkipQuestion, "Yes", "No", [this] { ExitTutorialAndLoadMainMenu(); },
        [this] {
            setActive(gameScreen, true);
            if (QuestionPanel* p = _questionPanel.get()) p->Hide();
            SetTimeScale(timeScaleBeforeSkip_);
            if (AudioController* audio = Audio()) audio->UnMuteCarSounds();
        });
    panel->Show();
}

void TutorialController::OnExitButton() { ExitTutorialAndLoadMainMenu(); }

void TutorialController::ExitTutorialAndLoadMainMenu() {
    User& user = User::Instance();
    user.userInformation.hasPlayedBefore = true;
    // A failed save is logged and does not keep the player in the tutorial.
    if (!SavingSystem::Save(user.userInformation)) engine::Log::error("Tutorial: the first-play flag could not be saved");
    // The tasks are stopped before the scale is reset; a slow-down still alive would lower it
    // again. The scale belongs to the engine, so a 0 left by the skip question would otherwise
    // outlast this screen.
    StopTaskHandle(speedUpTask);
    StopTaskHandle(slowDownTask);
    StopTaskHandle(checkIfPlayerFollowedLastOrderTask);
    SetTimeScale(1.0f);
    if (AudioController* audio = Audio()) {
        audio->UnMuteCarSounds();
        audio->ShiftPitchCarSound(1.0f);
    }
    RestoreSteeringMode();
    engine::SceneObject* holder = engine().find(GameFlowController::kObjectName);
    // The flow controller handles the return when there is one. Without it the menu scene is
    // loaded directly, provided it is registered.
    if (GameFlowController* flow = holder ? holder->getComponent<GameFlowController>() : nullptr) {
        flow->ReturnToMainMenuFromTutorial();
        return;
    }
    if (!engine::SceneRegistry::has(SceneNames::mainMenu)) {
        engine::Log::error("Tutorial: there is no main menu scene to return to");
        return;
    }
    engine().scenes().loadAsync(SceneNames::mainMenu, engine::LoadSceneMode::Single);
}

// Swaps the player's own steering mode in for the save and puts the current one back afterwards,
// so the file never receives TOUCHTILT merely because a name was entered during the tutorial.
void TutorialController::SaveSettingsKeepingSteeringMode() {
    Settings& settings = User::Instance().settings;
    const Settings::SteeringModeSetting during = settings.steeringModeSetting;
    if (savedSteeringMode_) settings.steeringModeSetting = *savedSteeringMode_;
    if (!SavingSystem::Save(settings)) engine::Log::error("Tutorial: the settings could not be saved");
    settings.steeringModeSetting = during;
}

// Emptying the stored mode makes a second call harmless: a choice the player makes after the exit
// is not overwritten when this component is destroyed.
void TutorialController::RestoreSteeringMode() {
    if (!savedSteeringMode_) return;
    User::Instance().settings.steeringModeSetting = *savedSteeringMode_;
    savedSteeringMode_.reset();
}

// Accepts an empty handle and always leaves it empty. The time-scale tasks pass only each other's
// handle, never their own, since that would stop the code that is running.
void TutorialController::StopTaskHandle(std::optional<engine::TaskHandle>& handle) {
    if (handle) stopTask(*handle);
    handle.reset();
}

// A NaN would spread through every later step computed from the scale, so it is turned into a full
// stop.
void TutorialController::SetTimeScale(float scale) { engine().setTimeScale(std::isnan(scale) ? 0.0f : scale); }
float TutorialController::TimeScale() const { return engine().time().timeScale; }

AudioController* TutorialController::Audio() const { return AudioController::Instance(); }

float TutorialController::SavedLevel() const { return User::Instance().settings.audioPercentageOfMaxVolume; }

// Resolved through the object reference on each call, so callers get null once the car is gone and
// have to test for it.
Vehicle* TutorialController::Car() const {
    engine::SceneObject* o = _vehicleBaseControl.get();
    return o ? o->getComponent<Vehicle>() : nullptr;
}

void TutorialController::SetGameScreenText(const std::string& text) {
    if (engine::Text* t = gameScreenInfoText.get()) t->setText(text);
}
