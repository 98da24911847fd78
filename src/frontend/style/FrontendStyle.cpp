/*
 * Creates the shared interface pieces and gives them their fonts, sizes and colours. makeGroup is
 * the base: it makes a child object with a placed rectangle, and the panel, text, button and input
 * field makers add their components on top. The apply methods restyle a control that already
 * exists. Makers return references so that callers can adjust the result, and such changes have to
 * come after the apply call, which would otherwise overwrite them.
 */
#include "frontend/style/FrontendStyle.h"

#include "engine/core/Engine.h"
#include "engine/core/FontFiles.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"


// The fill flag decides which half of the place counts: the two insets when it is set, otherwise
// anchor, pivot, position and size. The other half is ignored.
void UiPlace::applyTo(engine::RectTransform& rect) const {
    if (fill)
        rect.stretch(insetMin, insetMax);
    else
        rect.place(anchor, pivot, position, size);
}

std::shared_ptr<engine::Font> FrontendStyle::regularFont() { return engine::Font::defaultFont(); }

// The search runs once, on the first call, and its result is kept even when it fails. The warning
// therefore appears at most once, and a font file added later is not noticed until the program
// restarts.
std::shared_ptr<engine::Font> FrontendStyle::boldFont() {
    static const std::shared_ptr<engine::Font> bold = [] {
        std::shared_ptr<engine::Font> font;
        if (const auto regular = engine::findDejaVuSans()) {
            // The bold face is expected in the same folder as the regular one.
            const auto file = regular->parent_path() / "DejaVuSans-Bold.ttf";
            // The error code form of the check returns false for a missing or unreadable path
            // instead of throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) font = engine::Font::load(file);
        }
        if (!font) engine::Log::warning("FrontendStyle: DejaVu Sans Bold not found; headers use the regular face");
        return font;
    }();
    return bold ? bold : regularFont();
}

// Only the height sets the scale: a screen twice as high as the reference draws everything at
// twice the size, whatever its width.
engine::Canvas& FrontendStyle::makeCanvas(engine::SceneObject& object, int sortingOrder) {
    auto& canvas = object.addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpace;
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = kReferenceResolution;
    canvas.matchWidthOrHeight = 1.0f;  // by height: wide screens get room at the sides
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// The rectangle is added and placed before the caller adds any graphic, so a graphic finds its
// area already set.
engine::SceneObject& FrontendStyle::makeGroup(engine::SceneObject& parent, const std::string& name, const UiPlace& place) {
    auto& object = parent.engine().createObject(name, &parent);
    place.applyTo(object.addComponent<engine::RectTransform>());
    return object;
}

engine::UiImage& FrontendStyle::makePanel(engine::SceneObject& parent, const std::string& name, const UiPlace& place,
                                          glm::vec4 colour) {
    auto& image = makeGroup(parent, name, place).addComponent<engine::UiImage>();
    image.colour = colour;
    return image;
}

engine::Text& FrontendStyle::makeTitle(engine::SceneObject& parent, const std::string& name, std::string_view text,
                                       float height, TextRole role) {
    // The width of 0 is temporary, since the point anchor given here is replaced by a spanning one
    // below.
    auto& title = makeText(parent, name, text,
                           UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, height}}, role,
                           engine::TextAnchor::MiddleLeft);
    // Full width of the parent less the padding: the anchors span it, the size delta insets it.
    auto& rect = *title.object().getComponent<engine::RectTransform>();
    // With the anchors at both sides, the horizontal size delta is added to the parent's width.
    // The result is the parent's width less two paddings, and the centred pivot shares the inset
    // equally between left and right.
    rect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.setSizeDelta({-2.0f * kPadding, height});
    rect.setAnchoredPosition({0.0f, -kGap});
    // The title starts a gap below the parent's top, so at -height - kGap the bar touches its
    // lower edge. For a height of 64 that is 64 units plus the gap.
    auto& bar = makePanel(parent, name + "Bar",
                          UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {kPadding, -height - kGap}, {72.0f, kAccentBar * 0.5f}}, kAccent);
    bar.raycastTarget = false;
    return title;
}

engine::Text& FrontendStyle::makeText(engine::SceneObject& parent, const std::string& name, std::string_view text,
                                      const UiPlace& place, TextRole role, engine::TextAnchor alignment) {
    auto& label = makeGroup(parent, name, place).addComponent<engine::Text>();
    applyText(label, role);
    label.style.alignment = alignment;
    // Labels let pointer hits through, so a click on a caption reaches the button or field beneath
    // it.
    label.raycastTarget = false;
    label.setText(text);
    return label;
}

engine::Button& FrontendStyle::makeButton(engine::SceneObject& parent, const std::string& name, std::string_view label,
                                          const UiPlace& place, ButtonRole role) {
    auto& object = makeGroup(parent, name, place);
    auto& image = object.addComponent<engine::UiImage>();
    image.colour = glm::vec4(1.0f);  // the colour block gives the whole colour
    auto& button = object.addComponent<engine::Button>();
    // The image has to be the target before applyButton, which ends by applying the tint at once.
    button.setTargetGraphic(&image);
    applyButton(button, role);
    // The child's name is what buttonLabel searches for, so the two have to change together.
    auto& text = makeText(object, "Text", label, UiPlace::stretch({8.0f, 0.0f}, {8.0f, 0.0f}), TextRole::Body,
                          engine::TextAnchor::MiddleCenter);
    // The Body role has just set the regular font and the plain text colour; these two lines
    // replace them for buttons.
    text.font = boldFont();
    text.colour = role == ButtonRole::Primary ? kTextOnAccent : kText;
    return button;
}

// Sets wrapping, line spacing, font, size and colour, and leaves the alignment and the text itself
// alone. Muted differs from Body only in colour, while Small is muted and smaller.
void FrontendStyle::applyText(engine::Text& text, TextRole role) {
    text.style.wrap = true;
    text.style.lineSpacing = 1.1f;
    switch (role) {
    case TextRole::Title:
        text.font = boldFont();
        text.style.fontSize = kTitleSize;
        text.colour = kText;
        break;
    case TextRole::Header:
        text.font = boldFont();
        text.style.fontSize = kHeaderSize;
        text.colour = kText;
        break;
    case TextRole::Body:
        text.font = regularFont();
        text.style.fontSize = kBodySize;
        text.colour = kText;
        break;
    case TextRole::Muted:
        text.font = regularFont();
        text.style.fontSize = kBodySize;
        text.colour = kTextMuted;
        break;
    case TextRole::Small:
        text.font = regularFont();
        text.style.fontSize = kSmallSize;
        text.colour = kTextMuted;
        break;
    }
}

void FrontendStyle::applyButton(engine::Button& button, ButtonRole role) {
    engine::ColourBlock& c = button.colours;
    const bool primary = role == ButtonRole::Primary;
    c.normal = primary ? kAccent : kSecondary;
    c.highlighted = primary ? kAccentHighlighted : kSecondaryHighlighted;
    // A button that keeps the selection after a press looks the same as one under the pointer.
    c.selected = c.highlighted;
    c.pressed = primary ? kAccentPressed : kSecondaryPressed;
    c.disabled = kDisabled;
    c.multiplier = 1.0f;
    c.fadeDuration = 0.08f;
    // The colours were written straight into the block, so the tint is applied here to show them
    // without waiting for a change of state.
    button.applyTintNow();
}

engine::InputField& FrontendStyle::makeInputField(engine::SceneObject& parent, const std::string& name, const UiPlace& place,
                                                  std::string_view placeholder) {
    auto& box = makePanel(parent, name, place, kPanelRaised);
    auto& field = box.object().addComponent<engine::InputField>();
    applyField(field);
    auto& text = makeText(box.object(), "Text", "", UiPlace::stretch({kPadding, 0.0f}, {kPadding, 0.0f}), TextRole::Body,
                          engine::TextAnchor::MiddleLeft);
    // Wrapping is switched off after makeText, because the role switches it on; typed text stays
    // on one line.
    text.style.wrap = false;
    field.setTextComponent(&text);
    // The hint gets the same insets and alignment as the typed text, so both start at the same
    // spot. With no placeholder given, no object is made for it.
    if (!placeholder.empty()) {
        auto& hint = makeText(box.object(), "Placeholder", placeholder, UiPlace::stretch({kPadding, 0.0f}, {kPadding, 0.0f}),
                              TextRole::Muted, engine::TextAnchor::MiddleLeft);
        hint.style.wrap = false;
        field.setPlaceholder(&hint);
    }
    return field;
}

// Sets four of the block's colours and leaves the disabled colour, multiplier and fade time as the
// control had them. The caller picks the selected colour, so a control can either stand out or
// stay plain while selected.
void FrontendStyle::applyField(engine::Selectable& control, glm::vec4 selected) {
    engine::ColourBlock& c = control.colours;
    c.normal = kPanelRaised;
    c.highlighted = kSecondaryHighlighted;
    c.selected = selected;
    c.pressed = kSecondaryPressed;
    control.applyTintNow();
}

// Finds the label that makeButton created. The result is null for a button without a child of that
// name or whose child has no text component.
engine::Text* FrontendStyle::buttonLabel(engine::Button& button) {
    engine::SceneObject* label = button.object().findChild("Text");
    return label ? label->getComponent<engine::Text>() : nullptr;
}
