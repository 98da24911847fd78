// The guided drive of the tutorial scene, on the object "TutorialController": it asks for a name
// when none is stored, then shows six help pages as the car crosses the track's triggers, slowing
// the game to a standstill while a page is read (or holding a fixed slow motion until the player
// has braked or used the item) and speeding it up again afterwards; its exit saves the first-play
// flag and returns to the menu.
//
// Tilt steering applies only while the tutorial runs: the saved steering mode is never changed.
#pragma once

#include <optional>
#include <string>

#include "core/Settings.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/tutorial/IntroState.h"
#include "frontend/tutorial/TutorialCheckpointType.h"

class AudioController;
class QuestionPanel;
class RaceController;
class RaceUiController;
class Vehicle;

class TutorialController : public engine::Component {
public:
    static constexpr const char* kObjectName = "TutorialController";
    static constexpr int kNameLimit = 10;  // code points
    static constexpr const char* kSkipQuestion =
        "Do you really want to skip the tutorial? You can always redo it in the main menu.";

    // The text the game screen shows for a page.
    static const char* PageText(TutorialCheckpointType type);

    engine::ObjectRef accelerationHelp, decelerationHelp, steeringHelp, driftHelp, itemHelp, finishHelp;
    engine::ObjectRef nameIntro, tutorialIntro;
    engine::ObjectRef helpScreen, gameScreen, introScreen;
    engine::ObjectRef sideSeparationLine, items;
    engine::ComponentRef<engine::InputField> nameInputField;
    engine::ComponentRef<engine::Button> continueButtonHelpScreen, continueButtonIntroScreen, exitButton,
        skipTutorialButton;
    engine::ComponentRef<engine::Text> gameScreenInfoText;
    engine::ComponentRef<QuestionPanel> _questionPanel;

    void onStart() override;
    void onDestroy() override;

    void NewCheckpointReached(TutorialCheckpointType type);
    void OnContinueHelpScreen();
    void OnContinueIntro();
    void OnExitButton();
    void OnInputFieldValueChanged(const std::string& text);
    void LeaveTutorial();
    void ExitTutorialAndLoadMainMenu();

    IntroState CurrentIntroState() const { return _introState; }
    TutorialCheckpointType HelpScreenState() const { return _helpScreenState; }
    bool Started() const { return started_; }

private:
    engine::Task StartTask();
    engine::Task SlowDown();
    engine::Task SpeedUp();
    engine::Task CheckBraked();
    engine::Task CheckItemUsed();
    engine::Task CheckDrifted();
    void ShowIntroScreen(IntroState state);
    void HideScreens();
    void HideEverything();
    void DeactivateHelpObjects();
    void StartSlowDown();
    void StartSpeedUp();
    void StopTaskHandle(std::optional<engine::TaskHandle>& handle);
    void HoldSlowMotion(float timeScale, float volumeFactor);
    void SetTimeScale(float scale);
    float TimeScale() const;
    void SetCarPitchAndVolume(float scale);
    void SaveSettingsKeepingSteeringMode();
    void RestoreSteeringMode();
    AudioController* Audio() const;
    float SavedLevel() const;
    Vehicle* Car() const;
    void SetGameScreenText(const std::string& text);

    IntroState _introState = IntroState::NAME;
    TutorialCheckpointType _helpScreenState = TutorialCheckpointType::ACCELERATION;
    engine::ObjectRef _vehicleBaseControl;  // the player's car object
    engine::ComponentRef<RaceController> _raceController;
    engine::ComponentRef<RaceUiController> _raceUiController;
    std::optional<engine::TaskHandle> speedUpTask, slowDownTask, checkIfPlayerFollowedLastOrderTask;
    std::optional<Settings::SteeringModeSetting> savedSteeringMode_;
    float timeScaleBeforeSkip_ = 1.0f;
    bool started_ = false;
};
