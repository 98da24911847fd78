/*
 * Blinks a canvas group while wrong-way driving is reported. BlinkingTask holds the running blink
 * and serves as the state: both report methods check it first, so they can be called every frame.
 */
#include "frontend/raceui/WrongDirectionWarning.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void WrongDirectionWarning::TakeGroup() {
    if (!canvasGroup.get()) canvasGroup = engine::ComponentRef<engine::CanvasGroup>(object().getComponent<engine::CanvasGroup>());
}

void WrongDirectionWarning::onStart() {
    TakeGroup();
    if (!BlinkingTask) SetAlpha(0.0f);
}

void WrongDirectionWarning::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
}

void WrongDirectionWarning::OnWrongDirection() {
    if (BlinkingTask) return;
    TakeGroup();
    BlinkingTask = startTask(Blink());
}

void WrongDirectionWarning::OnRightDirection() {
    if (!BlinkingTask) return;
    // Blink never ends by itself. The handle must be cleared too, or the next wrong-way report
    // would be ignored.
    stopTask(*BlinkingTask);
    BlinkingTask.reset();
    SetAlpha(0.0f);
}

engine::Task WrongDirectionWarning::Blink() {
    float v = 0.0f;
    for (;;) {
        v += fadeFactor * engine().time().frameDeltaTime;
        SetAlpha((std::sin(v) + 1.0f) / 2.0f);
        co_await engine::nextFrame();
    }
}
