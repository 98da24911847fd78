// One pooled entry of the menu list: an id, two copies of its text for a running text inside a
// mask (when the text is wider than the mask, it runs only while the entry is highlighted), a
// lock icon, and a click that tells its list which entry was tapped.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

class MenuSelectionScrollbar;

class ContentElement : public engine::Component {
public:
    // The resting x of the first text copy in its row, and the gap between the two copies (units).
    static constexpr float kOriginalXPosition = -77.7f;
    static constexpr float kPadding = 30.0f;
    // Unselected entries are drawn at 125/255 alpha: dimmer than the highlighted one.
    static constexpr float kUnhighlightedAlpha = 125.0f / 255.0f;

    int Index() const { return index; }
    const std::string& ID() const { return id; }
    bool IsDisabled() const { return disabled; }
    bool NeedsScrolling() const { return needsScrolling; }
    bool IsTextRunning() const;

    void Init(int index, const std::string& id, const std::string& textContent, MenuSelectionScrollbar* list);
    void InitText(const std::string& text);
    void Highlight();
    void UnHighlight();
    void Disable();
    void ShowLock();
    void HideLock();
    void ResetAndDisableTextScrolling();
    void OnContentElementClick();

    // The scene elements, set by whoever builds the entry.
    engine::ComponentRef<engine::UiImage> lockImage;
    engine::ComponentRef<engine::Text> text1, text2;
    engine::ComponentRef<engine::RectTransform> rectTransformMask;
    float moveSpeed = 60.0f;  // running text, units per second
    float originalXPosition = kOriginalXPosition;
    float padding = kPadding;

private:
    engine::Task RunningText();
    void setTextColour(engine::Text* text, float alpha);

    int index = 0;
    std::string id;
    MenuSelectionScrollbar* menuSelectionScrollbar = nullptr;
    bool needsScrolling = false;
    bool disabled = true;
    engine::TaskHandle runningTextTask;
    bool runningTextActive = false;
};
