// Text entry by whole code points.
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/TemplateRefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Every change of the text ends here. The text is cut to the limit before the comparison, so
// typing that is cut away entirely raises no event. The display is updated before listeners run,
// so they see field and label in agreement.
void InputField::assign(std::string text, bool notify) {
    if (characterLimit > 0) text = utf8::truncate(text, static_cast<size_t>(characterLimit));
    const bool changed = text != text_;
    text_ = std::move(text);
    updateDisplay();
    if (changed && notify) onValueChanged.invoke(text_);
}

void InputField::setText(std::string_view text) { assign(utf8::sanitise(text), true); }
void InputField::setTextWithoutNotify(std::string_view text) { assign(utf8::sanitise(text), false); }

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    setSelectedState(true);
}

// Submit, deselection and disabling all lead here; the focus check makes onEndEdit run once per
// edit. The flag is cleared before the event, so a listener that calls back in returns at once.
void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    setSelectedState(false);
    onEndEdit.invoke(text_);
}

// Builds the new text in a copy and assigns it once, so a batch raises one change event. With a
// limit of 5 and "abcd" present, "xyz" adds only "x" and returns 1. Line breaks are skipped and
// not counted.
size_t InputField::insertText(std::string_view utf8Text) {
    if (!focused_) return 0;
    const auto incoming = utf8::decode(utf8Text);
    size_t count = utf8::codePointCount(text_);
    std::string next = text_;
    size_t accepted = 0;
    for (char32_t cp : incoming) {
        if (cp == U'\n' || cp == U'\r') continue;  // one line
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        next += utf8::encode(cp);
        ++count;
        ++accepted;
    }
    if (accepted > 0) assign(std::move(next), true);
    return accepted;
}

void InputField::deleteBackward() {
    if (!focused_ || text_.empty()) return;
    assign(utf8::dropLast(text_), true);
}

void InputField::setTextComponent(Text* text) {
    textComponent_ = ComponentRef<Text>(text);
    updateDisplay();
}

void InputField::setPlaceholder(Text* placeholder) {
    placeholder_ = ComponentRef<Text>(placeholder);
    updateDisplay();
}

// The placeholder's object is active only while the text is empty. Either reference may be unset
// and is then skipped.
void InputField::updateDisplay() {
    if (Text* t = textComponent_.get()) t->setText(text_);
    if (Text* p = placeholder_.get()) p->object().setActive(text_.empty());
}

// An empty path means the part is not used. A path that leads to no Text throws a ResourceError
// naming the object and the path, so a broken template shows up at creation.
void InputField::onCreate() {
    Selectable::onCreate();
    auto textAt = [&](const std::string& path) -> Text* {
        if (path.empty()) return nullptr;
        SceneObject* o = resolveTemplatePath(object(), path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        if (!t) throw ResourceError(object().name() + ": no text at \"" + path + "\"");
        return t;
    };
    if (Text* t = textAt(textPath)) setTextComponent(t);
    if (Text* p = textAt(placeholderPath)) setPlaceholder(p);
}

void InputField::onStart() {
    Selectable::onStart();
    updateDisplay();
}

// Within a frame backspaces are applied before typed text, whichever came first. Return is handled
// last, so onEndEdit carries the characters typed in the same frame; submitting earlier would drop
// the focus and insertText would refuse them.
void InputField::onFrame() {
    Selectable::onFrame();
    if (!focused_) return;
    if (const Input* input = engine().findSystem<Input>()) {
        const InputState& typed = input->state();
        for (int i = 0; i < typed.typedBackspaces(); ++i) deleteBackward();
        if (!typed.typedText().empty()) insertText(typed.typedText());
        if (input->getKeyDown(Key::Return)) submit();
    }
}

// The edit ends first, so onEndEdit runs before the base class handles the disabling.
void InputField::onDisable() {
    deactivate();
    Selectable::onDisable();
}

void InputField::onPointerClick(const PointerEvent& /*event*/) { activate(); }

}  // namespace engine
