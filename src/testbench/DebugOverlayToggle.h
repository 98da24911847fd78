// In developer runs: F3 in a race scene (one with a "RaceController") loads the debug overlay
// "Debug-Race-UI" additively, or unloads it when it is there.
#pragma once

#include "engine/core/Component.h"

class DebugOverlayToggle : public engine::Component {
public:
    bool showAtStart = false;  // load the overlay as soon as a race scene is there

    void onFrame() override;
    // Loads or unloads the overlay; false when there is no race scene to lay it over.
    bool Toggle();

private:
    bool shownOnce_ = false;
};
