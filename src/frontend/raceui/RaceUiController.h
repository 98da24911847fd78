// The race interface on "RaceUI": speed, place, laps, boost bar, rocket indicator, wrong-way
// warning, countdown and information texts, the pause button and, in the button steering mode,
// the on-screen driving buttons, whose states it writes into the player's participant. It reads
// the race every rendered frame and changes it only through the pause and the debug buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/RaceUiHooks.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class BoostBar;
class Countdown;
class IRaceController;
class InfoText;
class IMapController;
class Race;
class RaceParticipant;
class UIButtonHoldTracker;
class WrongDirectionWarning;

class RaceUiController : public RaceUiHooks {
public:
    static constexpr const char* kDebugScene = "Debug-Race-UI";

    // Speed in km/h as shown: m/s x 3.6, halves to the even neighbour; "0" for a speed that is not a number.
    static std::string SpeedText(float speed_mps);

    void onStart() override;
    void onFrame() override;

    void ShowCountdown(int64_t duration_ms) override;
    void ShowInfoText(const std::string& info) override;
    void HideRaceUi() override;
    void ShowRaceUi() override;
    void SetOnScreenControls() override;
    void HideElementsForTutorial();

    void OnPauseGameButtonPressed();
    void LoadAndUnloadDebugView();
    void FinishRaceDebug();
    // Unused by the game: the first-frame work as a task.
    engine::Task Init();

    bool IsShown() const;
    RaceParticipant* MainPlayer() const { return _mainPlayer; }

    engine::ComponentRef<engine::CanvasGroup> _canvasGroup;
    engine::ComponentRef<IMapController> _mapController;
    engine::ComponentRef<IRaceController> _raceController;
    engine::ObjectRef lapsGO;
    engine::ComponentRef<engine::Text> _speedText, _rankText, _currentLap, _totalLap;
    engine::ComponentRef<InfoText> _infoText;
    engine::ObjectRef _onScreenControls;
    engine::ComponentRef<UIButtonHoldTracker> _leftBtn, _rightBtn, _brake1Btn, _brake2Btn, _item1Btn, _item2Btn;
    engine::ComponentRef<engine::Button> _pauseBtn, _debugBtn, _finishRaceBtn;
    engine::ObjectRef _boostBarGO;
    engine::ComponentRef<BoostBar> _boostBar;
    engine::ObjectRef _missileGO;
    engine::ComponentRef<WrongDirectionWarning> _wrongDirectionWarning;
    engine::ComponentRef<Countdown> _countdown;

private:
    Race* CurrentRace() const;
    void UpdatePlayer(RaceParticipant& player);
    engine::Task WatchDrivingDirection();
    bool SpaceWentDown() const;

    RaceParticipant* _mainPlayer = nullptr;
    const Race* playerRace_ = nullptr;  // the race _mainPlayer belongs to; a new race drops it
};
