// The earlier race interface: speed, rank, countdown, a debug text, the frame rate and an item
// button; its results panel appears when the player has finished.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class CountdownHandler;
class RaceController;

class UI_Controller_Main : public engine::Component {
public:
    bool newLapStarted = false;
    int64_t currentLapStart = 0;  // Clock ms
    int avgFrameRate = 0;

    void SetRaceController(RaceController* controller);
    void onStart() override;
    void onFrame() override;

    void startNewLapCounter();
    void switchCameraTilt() {}
    void ShowEnemySource(const std::string& text);
    void SetDebugText(const std::string& text);
    void BTN_ResetPlayerPosition();
    void BTN_UseBoostItem();
    void BTN_Home();

    // The countdown's text: the whole seconds left plus one while it runs ("1" in its last
    // second), empty otherwise.
    static std::string CountdownText(const CountdownHandler* countdown);
    // Speed m/s as km/h on the race interface's scale (x 1.3), rounded half to even.
    static std::string SpeedText(float speed_ms);

private:
    engine::Task ResultsWait();
    RaceController* raceController() const;
    void setText(const engine::ObjectRef& ref, const std::string& text) const;

    engine::ObjectRef raceController_;
    engine::ObjectRef speedometer_, rank_, countdown_, debugText_, text_FPS_, BTN_boost_, raceResultsGO_;
};
