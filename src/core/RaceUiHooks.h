// What the race controller asks of the race interface. The interface's RaceUiController component
// implements it on the scene object "RaceUI" of the "Race-UI" scene; the controller finds it by
// that name and holds it by a checked reference, since the scene is unloaded when the player finishes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class RaceUiHooks : public engine::Component {
public:
    static constexpr const char* kObjectName = "RaceUI";

    // Runs the on-screen countdown over that many ms.
    virtual void ShowCountdown(int64_t duration_ms) = 0;
    virtual void ShowInfoText(const std::string& info) = 0;
    virtual void HideRaceUi() = 0;
    virtual void ShowRaceUi() = 0;
    // Shows the on-screen driving buttons exactly when the saved steering mode asks for them.
    virtual void SetOnScreenControls() = 0;
};
