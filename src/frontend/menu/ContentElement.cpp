/*
 * Fills one row of the menu list and moves its text when the text is wider than the mask. InitText
 * measures the text and sets needsScrolling; Highlight starts the RunningText task from that flag,
 * and UnHighlight stops it and puts the first copy back at originalXPosition. References that are
 * not set are skipped, so a row without a lock icon or second text can go through the same calls.
 */
#include "frontend/menu/ContentElement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/MenuSelectionScrollbar.h"

namespace {

engine::RectTransform* rectOf(engine::Text* text) {
    return text ? text->object().getComponent<engine::RectTransform>() : nullptr;
}

void setX(engine::RectTransform* rect, float x) {
    if (!rect) return;
    rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

float xOf(engine::RectTransform* rect) { return rect ? rect->anchoredPosition().x : 0.0f; }

}  // namespace

// The flag alone is not enough: RunningText may have returned at once for want of a rectangle, and
// then Highlight must be free to start it again.
bool ContentElement::IsTextRunning() const { return runningTextActive && isTaskRunning(runningTextTask); }

void ContentElement::Init(int newIndex, const std::string& newId, const std::string& textContent,
                          MenuSelectionScrollbar* list) {
    index = newIndex;
    id = newId;
    disabled = false;
    menuSelectionScrollbar = list;
    InitText(textContent);
    originalXPosition = kOriginalXPosition;
    UnHighlight();
    HideLock();
}

void ContentElement::InitText(const std::string& text) {
    // The running task keeps the old text's width in a local, so it has to stop before the text
    // changes.
    ResetAndDisableTextScrolling();
    for (auto* t : {text1.get(), text2.get()}) {
        if (!t) continue;
        t->setText(text);
        // The text's rectangle is as wide as the text, so the mask alone decides what shows.
        if (auto* rect = rectOf(t)) rect->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, t->preferredWidth());
    }
    if (text2) text2->object().setActive(false);
    // Strictly wider: a text of 300 units in a mask of 300 stays still, one of 301 runs.
    needsScrolling = text1 && rectTransformMask && text1->preferredWidth() > rectTransformMask->size().x;
}

void ContentElement::ResetAndDisableTextScrolling() {
    if (runningTextActive) stopTask(runningTextTask);
    runningTextActive = false;
    runningTextTask = {};
    setX(rectOf(text1.get()), originalXPosition);
    if (text2) text2->object().setActive(false);
}

void ContentElement::setTextColour(engine::Text* text, float alpha) {
    if (text) text->colour.w = alpha;
}

void ContentElement::Highlight() {
    setTextColour(text1.get(), 1.0f);
    setTextColour(text2.get(), 1.0f);
    if (lockImage) lockImage->colour.w = 1.0f;
    if (needsScrolling && !IsTextRunning()) {
        runningTextActive = true;
        runningTextTask = startTask(RunningText());
    }
}

void ContentElement::UnHighlight() {
    setTextColour(text1.get(), kUnhighlightedAlpha);
    if (lockImage) lockImage->colour.w = kUnhighlightedAlpha;
    if (needsScrolling && IsTextRunning()) ResetAndDisableTextScrolling();
}

void ContentElement::Disable() {
    disabled = true;
    InitText("");
    HideLock();
    UnHighlight();
}

void ContentElement::ShowLock() {
    if (lockImage) lockImage->setEnabled(true);
}

void ContentElement::HideLock() {
    if (lockImage) lockImage->setEnabled(false);
}

void ContentElement::OnContentElementClick() {
    if (!disabled && menuSelectionScrollbar) menuSelectionScrollbar->OnContentElementClicked(index);
}

engine::Task ContentElement::RunningText() {
    auto* rect1 = rectOf(text1.get());
    auto* rect2 = rectOf(text2.get());
    if (!rect1 || !rect2) co_return;
    text2->object().setActive(true);
    const float w = text1->preferredWidth();
    setX(rect2, xOf(rect1) + w + padding);
    for (;;) {
        const float step = moveSpeed * engine::Engine::current().time().frameDeltaTime;
        for (auto* rect : {rect1, rect2}) {
            float x = xOf(rect) - step;
            // With w = 300 and padding = 30 the copies start at -77.7 and 252.3. A copy that
            // passes -377.7 jumps to 282.3 while the other stands at about -47.7, so the distance
            // of 330 between them is kept.
            if (x < originalXPosition - w) x = originalXPosition + w + 2.0f * padding;
            setX(rect, x);
        }
        co_await engine::nextFrame();
    }
}
