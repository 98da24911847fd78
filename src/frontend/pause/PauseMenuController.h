// The pause menu: continue, settings, quit to the menu and restart the race; quit and restart ask
// first. It works while the game stands still (time scale 0): nothing here waits on game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

class QuestionPanel;
class RaceController;

class PauseMenuController : public engine::Component {
public:
    static constexpr const char* kSceneName = "Pause-Menu";
    static constexpr const char* kQuitQuestion = "Do you really want to return to the menu?";
    static constexpr const char* kRestartQuestion = "Do you really want to restart the race?";

    engine::ComponentRef<engine::Button> _tapToContinueBtn, _settingsBtn, _quitBtn, _restartBtn;
    engine::ObjectRef pauseView;
    engine::ComponentRef<QuestionPanel> _questionPanel;
    engine::ComponentRef<RaceController> _raceController;

    void onStart() override;

    void OnTapToContinue();
    void onSettingsButtonPressed();
    void onQuitButtonPressed();
    void onRestartButtonPressed();

private:
    bool SpaceWentDown() const;
    void SetPauseView(bool on);
};
