// The debug overlay of a race scene (scene "Debug-Race-UI"): a block of live values of the
// player's car and the race, the frame rate, six free text slots any code may write, and a few
// test buttons.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class RaceController;
class RaceParticipant;

class UI_Controller_Debug : public engine::Component {
public:
    static constexpr const char* kSceneName = "Debug-Race-UI";

    // Free slots: "Some Info 00" .. "Some Info 04" and the countdown slot "Some Info 05".
    static std::string& SomeText00() { return someTexts_[0]; }
    static std::string& SomeText01() { return someTexts_[1]; }
    static std::string& SomeText02() { return someTexts_[2]; }
    static std::string& SomeText03() { return someTexts_[3]; }
    static std::string& SomeText04() { return someTexts_[4]; }
    static std::string& SomeText05Countdown() { return someTexts_[5]; }
    static void ClearAllSomeTexts();

    bool ShowMultiPosEstimation = false;
    float interpolationvalue = 0.02f;
    float lastFPS = 1.0f;

    void onStart() override;
    void onFrame() override;

    // Button handlers.
    void ToggleDebugInfo();
    void ActionSaveData();
    void ToggleCameraShake();
    void ToggleMultiplPosEstimation() { ShowMultiPosEstimation = !ShowMultiPosEstimation; }
    void QuickSingleplayer();

    // The table of this frame, in display order, and the text built from it.
    const std::vector<std::pair<std::string, std::string>>& ToDisplay() const { return toDisplay; }
    const std::string& TextToDisplay() const { return textToDisplay; }
    // The FPS line from an unscaled frame time; a time of 0 or less keeps the last current value.
    std::string FpsText(float unscaledDeltaTime);

private:
    RaceController* raceController() const;

    // The game's loop writes and shows them on one thread; a trainer racing on several threads
    // gives each its own.
    static inline thread_local std::array<std::string, 6> someTexts_{};
    engine::ObjectRef raceController_;
    engine::ObjectRef root_UIDebug_, main_, t_DebugMain_, b_ToggleDebug_;
    std::vector<std::pair<std::string, std::string>> toDisplay;
    std::string textToDisplay;
    int lastCurrentFps_ = 0;
};
