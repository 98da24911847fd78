// The one look of the front end: every screen (menu, race interface, results, pause, settings,
// tutorial, showroom labels, multiplayer menu) takes its fonts, colours, spacing and button sizes
// from here and builds its panels, titles, buttons and texts with these helpers, so the screens
// read as one game. Sizes are canvas units of a 1280 x 720 layout; the canvas scales them to the
// screen by its height, so a wider screen gains room at the sides and nothing shrinks below the
// sizes given here by more than the screen does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/TextLayout.h"

namespace engine {
class Button;
class Canvas;
class Font;
class InputField;
class RectTransform;
class SceneObject;
class Selectable;
class Text;
class UiImage;
}  // namespace engine

// Where an element sits in its parent: anchor point and pivot as fractions, position from the
// anchor and size in canvas units; `stretch` fills the parent, inset at its edges.
struct UiPlace {
    glm::vec2 anchor{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    bool fill = false;
    glm::vec2 insetMin{0.0f};  // left, bottom (fill only)
    glm::vec2 insetMax{0.0f};  // right, top (fill only)

    static UiPlace at(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
        return UiPlace{anchorAndPivot, anchorAndPivot, position, size};
    }
    static UiPlace stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f)) {
        UiPlace p;
        p.fill = true;
        p.insetMin = insetMin;
        p.insetMax = insetMax;
        return p;
    }
    void applyTo(engine::RectTransform& rect) const;
};

class FrontendStyle {
public:
    // The layout every screen is designed for; the canvas scales it by the screen's height.
    static constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

    // Colours (linear 0-1 RGBA).
    static constexpr glm::vec4 kBackdrop{0.12f, 0.15f, 0.20f, 1.0f};       // behind screens with no 3D scene
    static constexpr glm::vec4 kPanel{0.06f, 0.08f, 0.12f, 0.82f};         // dark translucent panels
    static constexpr glm::vec4 kPanelRaised{0.13f, 0.16f, 0.22f, 0.92f};   // rows and boxes on a panel
    static constexpr glm::vec4 kAccent{0.96f, 0.47f, 0.08f, 1.0f};         // the current entry, bars, main buttons
    static constexpr glm::vec4 kAccentHighlighted{1.00f, 0.58f, 0.20f, 1.0f};
    static constexpr glm::vec4 kAccentPressed{0.76f, 0.34f, 0.04f, 1.0f};
    static constexpr glm::vec4 kSecondary{0.20f, 0.24f, 0.31f, 0.95f};     // back, settings and other buttons
    static constexpr glm::vec4 kSecondaryHighlighted{0.27f, 0.32f, 0.41f, 0.95f};
    static constexpr glm::vec4 kSecondaryPressed{0.13f, 0.16f, 0.21f, 0.95f};
    static constexpr glm::vec4 kDisabled{0.30f, 0.31f, 0.33f, 0.55f};
    static constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kTextMuted{0.72f, 0.76f, 0.82f, 1.0f};
    static constexpr glm::vec4 kTextOnAccent{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kGood{0.35f, 0.85f, 0.45f, 1.0f};           // owned, gains, personal bests
    static constexpr glm::vec4 kWarning{1.0f, 0.35f, 0.30f, 1.0f};         // refusals, losses, wrong way

    // Text sizes (em, canvas units). Nothing smaller than kSmall: 20 units stay at least 18 px on
    // the smallest supported screen (a 4:3 window of 768 lines or more).
    static constexpr float kTitleSize = 44.0f;    // a screen's one big word ("Pause", "Results")
    static constexpr float kHeaderSize = 32.0f;   // a panel's header ("Main Menu", "Car")
    static constexpr float kBodySize = 24.0f;     // entries, board texts, button labels
    static constexpr float kSmallSize = 20.0f;    // hints, tips, secondary values

    // Spacing (canvas units).
    static constexpr float kMargin = 24.0f;   // screen edge to the nearest element
    static constexpr float kGap = 12.0f;      // between neighbouring elements
    static constexpr float kPadding = 18.0f;  // panel edge to its content
    static constexpr float kAccentBar = 6.0f; // the accent strip along a header or selection

    // Buttons (canvas units): every pressable thing is at least kButtonHeight tall (48 px or
    // more on every supported screen).
    static constexpr float kButtonHeight = 64.0f;
    static constexpr float kButtonWidth = 220.0f;
    static constexpr float kSmallButtonHeight = 56.0f;
    static constexpr float kSmallButtonWidth = 160.0f;

    enum class ButtonRole { Primary, Secondary };
    enum class TextRole { Title, Header, Body, Muted, Small };

    static std::shared_ptr<engine::Font> regularFont();
    // DejaVu Sans Bold beside the regular face; the regular face when the bold one is missing.
    static std::shared_ptr<engine::Font> boldFont();

    // A screen-space canvas on `object`, scaled from the reference layout, drawn in `sortingOrder`.
    static engine::Canvas& makeCanvas(engine::SceneObject& object, int sortingOrder = 0);
    // An empty rectangle: a group that places and shows or hides the elements under it.
    static engine::SceneObject& makeGroup(engine::SceneObject& parent, const std::string& name, const UiPlace& place);
    // A dark translucent panel.
    static engine::UiImage& makePanel(engine::SceneObject& parent, const std::string& name, const UiPlace& place,
                                      glm::vec4 colour = kPanel);
    // A bold header at the top of `parent` with the accent strip under it; `height` units tall.
    static engine::Text& makeTitle(engine::SceneObject& parent, const std::string& name, std::string_view text,
                                   float height = 56.0f, TextRole role = TextRole::Header);
    static engine::Text& makeText(engine::SceneObject& parent, const std::string& name, std::string_view text,
                                  const UiPlace& place, TextRole role = TextRole::Body,
                                  engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
    // A button with its label in a child "Text".
    static engine::Button& makeButton(engine::SceneObject& parent, const std::string& name, std::string_view label,
                                      const UiPlace& place, ButtonRole role = ButtonRole::Primary);

    // A one-line text field on a raised box: its text in a child "Text" and, when `placeholder` is
    // not empty, that hint in a child "Placeholder" while the field is empty.
    static engine::InputField& makeInputField(engine::SceneObject& parent, const std::string& name, const UiPlace& place,
                                              std::string_view placeholder = {});

    // The look of one text role on an existing text.
    static void applyText(engine::Text& text, TextRole role);
    // The colours of a role on an existing button (its image is the target graphic).
    static void applyButton(engine::Button& button, ButtonRole role);
    // The colours of a control on a raised box (a text field, a slider's track); `selected` while
    // it has the focus.
    static void applyField(engine::Selectable& control, glm::vec4 selected = kSecondaryHighlighted);
    // The label of a button made by makeButton (null when it has none).
    static engine::Text* buttonLabel(engine::Button& button);
};
