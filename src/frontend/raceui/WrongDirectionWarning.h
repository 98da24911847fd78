// The wrong-way warning: blinks while the race interface reports wrong-way driving and is gone
// the moment the car points the right way again. The blink is (sin v + 1) / 2 with v growing by
// `fadeFactor` radians per second of game time, so it starts at half strength.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/CanvasGroup.h"

class WrongDirectionWarning : public engine::Component {
public:
    float fadeFactor = 0.1f;  // radians per second
    std::optional<engine::TaskHandle> BlinkingTask;
    engine::ComponentRef<engine::CanvasGroup> canvasGroup;

    void onStart() override;
    void OnWrongDirection();
    void OnRightDirection();
    bool IsBlinking() const { return BlinkingTask.has_value(); }

private:
    engine::Task Blink();
    void SetAlpha(float alpha);
    void TakeGroup();
};
