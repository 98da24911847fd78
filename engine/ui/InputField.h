// A one-line text entry: a press focuses it, a press elsewhere (or submit) ends the edit.
// Text arrives as UTF-8 through insertText (the window's text input, or tests); the length cap
// counts code points, so a multi-byte character counts once and is never cut in half.
// `onValueChanged` runs on every change, `onEndEdit` when the focus leaves.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public PointerClickHandler, public SelectHandler {
public:
    // Largest number of code points; 0 for no limit.
    int characterLimit = 0;
    // From template files: the text and placeholder objects below this one, resolved when created.
    std::string textPath, placeholderPath;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Malformed UTF-8 becomes U+FFFD; text past the limit is cut at a code point.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();
    // Typing while focused: code points beyond the limit are refused. Returns how many went in.
    size_t insertText(std::string_view utf8);
    void deleteBackward();
    // Enter: ends the edit.
    void submit() { deactivate(); }

    void setTextComponent(Text* text);
    void setPlaceholder(Text* placeholder);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onPointerClick(const PointerEvent& event) override;
    void onSelect() override { activate(); }
    void onDeselect() override { deactivate(); }

private:
    void assign(std::string text, bool notify);
    void updateDisplay();

    std::string text_;
    bool focused_ = false;
    ComponentRef<Text> textComponent_, placeholder_;
};

}  // namespace engine
