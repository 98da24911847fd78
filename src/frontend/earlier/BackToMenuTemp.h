// A stop-gap way back of the earlier screens: returns to the earlier interface ("UI-Alpha").
#pragma once

#include "engine/core/Component.h"

class BackToMenuTemp : public engine::Component {
public:
    static constexpr const char* kSceneName = "UI-Alpha";
    void BackToMenu();
};
