// A short information text ("Picked up a boost.") that fades in and out once over `showTime`
// seconds of game time. A text that arrives while a fade runs replaces the shown text inside
// that same fade, so a burst of messages never stacks up fades.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class InfoText : public engine::Component {
public:
    engine::ComponentRef<engine::CanvasGroup> canvasGroup;
    engine::ComponentRef<engine::Text> infoText;
    float showTime = 4.0f;  // seconds
    // Set while a fade runs.
    std::optional<engine::TaskHandle> showInfoTextTask;

    void onStart() override;
    void ShowInfoText(const std::string& info);

private:
    engine::Task ShowInfoTextForTime(std::string info);
    void SetAlpha(float alpha);
    void TakeGroup();
};
