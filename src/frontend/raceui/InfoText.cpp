/*
 * Fades one text in and out through a canvas group, with a frame task driving the alpha.
 * showInfoTextTask marks the running fade, so a second call only swaps the text and ends at once.
 */
#include "frontend/raceui/InfoText.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

void InfoText::TakeGroup() {
    if (!canvasGroup.get()) canvasGroup = engine::ComponentRef<engine::CanvasGroup>(object().getComponent<engine::CanvasGroup>());
}

void InfoText::onStart() {
    TakeGroup();
    if (!showInfoTextTask) SetAlpha(0.0f);
}

void InfoText::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
}

void InfoText::ShowInfoText(const std::string& info) {
    TakeGroup();
    const engine::TaskHandle handle = startTask(ShowInfoTextForTime(info));
    // The first step has run: a task that already ended was a text for the running fade.
    if (isTaskRunning(handle)) showInfoTextTask = handle;
}

engine::Task InfoText::ShowInfoTextForTime(std::string info) {
    engine::Text* text = infoText.get();
    if (!text) co_return;
    text->setText(info);
    // Must come after setText: the new text joins the running fade, which keeps its remaining
    // time.
    if (showInfoTextTask) co_return;
    const float period = showTime > 0.0f ? showTime : 4.0f;
    // One full sine turn from its lowest point: alpha is 0 at -pi/2, 1 at pi/2 and 0 again at
    // 3pi/2.
    float v = -kPi / 2.0f;
    while (v < 3.0f * kPi / 2.0f) {
        SetAlpha((std::sin(v) + 1.0f) / 2.0f);
        v += engine().time().frameDeltaTime * 2.0f * kPi / period;
        co_await engine::nextFrame();
    }
    if (engine::Text* t = infoText.get()) t->setText("");
    SetAlpha(0.0f);
    showInfoTextTask.reset();
}
