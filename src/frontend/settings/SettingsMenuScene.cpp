/*
 * Builds the settings window's object tree in code and connects it to the controller component on
 * the root object. Build adds the controller early with its references still empty, then fills
 * them one by one as it creates the tabs, sections, sliders and buttons, so a widget left
 * unassigned here stays unknown to the controller. The two helpers keep the sections and slider
 * rows on one common layout. Register only stores a function that calls Build, so no objects exist
 * until the registry runs it for a scene.
 */
#include "frontend/settings/SettingsMenuScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frontend/settings/SettingsMenuController.h"
#include "frontend/style/FrontendStyle.h"

namespace {

using S = FrontendStyle;

constexpr int kSortingOrder = 50;  // over the menu and the pause menu
constexpr glm::vec2 kPanel{1000.0f, 600.0f};
constexpr float kTabWidth = 230.0f;
// What remains of the panel after the tab column and three paddings: one left of the tabs, one
// between tabs and section, one at the right edge.
constexpr float kSectionWidth = kPanel.x - kTabWidth - 3.0f * S::kPadding;

// An empty group hung from the page's top right corner. Its top sits at -84, level with the first
// tab. Every section gets the same rectangle, so two that are active together draw over each
// other.
engine::SceneObject& section(engine::SceneObject& page, const std::string& name) {
    return S::makeGroup(page, name, UiPlace{{1.0f, 1.0f}, {1.0f, 1.0f}, {-S::kPadding, -84.0f}, {kSectionWidth, 400.0f}});
}

// A labelled slider at row `row` of a section: the track, its fill and its handle.
engine::Slider& slider(engine::SceneObject& parent, const std::string& name, const char* label, int row, float max,
                       bool whole, const char* left, const char* right) {
    // Each row takes 110 units downwards: the label covers 0 to 36, the track 48 to 76 and the end
    // captions 78 to 108. Row 1 therefore starts at -110, just clear of the captions of row 0.
    const float y = -row * 110.0f;
    S::makeText(parent, name + "Label", label, UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, y}, {kSectionWidth, 36.0f}},
                S::TextRole::Body, engine::TextAnchor::MiddleLeft);
    // The track is 40 units narrower than the section. The right caption below is shifted by the
    // same 40, so that it ends where the track ends.
    auto& track = S::makePanel(parent, name, UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, y - 48.0f}, {kSectionWidth - 40.0f, 28.0f}},
                               S::kPanelRaised);
    auto& slider = track.object().addComponent<engine::Slider>();
    // The normal colour is passed as the selected one too, so a slider that keeps the selection
    // after a drag has the same colour as an idle one.
    S::applyField(slider, S::kPanelRaised);
    auto& fill = S::makePanel(track.object(), "Fill", UiPlace::stretch(), S::kAccent);
    // Neither the fill nor the handle takes pointer hits, so a press on them reaches the track,
    // which carries the slider.
    fill.raycastTarget = false;
    slider.setFillRect(fill.object().getComponent<engine::RectTransform>());
    auto& handle = S::makePanel(track.object(), "Handle", UiPlace::at({0.0f, 0.5f}, {0.0f, 0.0f}, {24.0f, 36.0f}), S::kText);
    handle.raycastTarget = false;
    slider.setHandleRect(handle.object().getComponent<engine::RectTransform>());
    // The lower end is 0 for each slider. With whole numbers on, a maximum of 2 leaves the three
    // stops 0, 1 and 2, and a maximum of 1 makes a two-way switch.
    slider.setRange(0.0f, max);
    slider.setWholeNumbers(whole);
    // One pass for each end caption. The anchor 0 or 1 serves as the horizontal anchor and pivot
    // and also picks the name suffix and the offset. The first character is read to skip an empty
    // caption, so neither pointer may be null.
    for (auto [text, anchor, alignment] : {std::tuple{left, 0.0f, engine::TextAnchor::MiddleLeft},
                                           std::tuple{right, 1.0f, engine::TextAnchor::MiddleRight}})
        if (*text)
            S::makeText(parent, name + (anchor < 0.5f ? "Low" : "High"), text,
                        UiPlace{{anchor, 1.0f}, {anchor, 1.0f}, {anchor < 0.5f ? 0.0f : -40.0f, y - 78.0f}, {220.0f, 30.0f}},
                        S::TextRole::Small, alignment);
    return slider;
}

}  // namespace

void SettingsMenuScene::Build(engine::Scene& scene) {
    engine::SceneObject& root = scene.createObject("SettingsMenu");
    S::makeCanvas(root, kSortingOrder);
    S::makePanel(root, "Dim", UiPlace::stretch(), glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    auto& menu = root.addComponent<SettingsMenuController>();
    menu.selectedColor = S::kText;
    menu.notSelectedColor = S::kTextMuted;
    root.addComponent<DEPRECATEDSettingsMenuController>();

    auto& panel = S::makePanel(root, "SettingsPanel", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, kPanel));
    S::makeTitle(panel.object(), "SettingsTitle", "Settings", 64.0f, S::TextRole::Title);

    // The settings page: tabs on the left, the chosen section on the right.
    auto& page = S::makeGroup(panel.object(), "SettingsSection", UiPlace::stretch());
    menu.settingsSection = page.ref();
    struct Tab {
        const char* name;
        const char* label;
        engine::ComponentRef<engine::Text>* header;
        engine::ComponentRef<engine::Button>* button;
    };
    // Each entry holds the addresses of two controller fields, so the loop can fill the label and
    // button references without a branch per tab. The order here is the order on screen, from top
    // to bottom, and the loop's bound of 4 has to match the number of entries.
    const Tab tabs[] = {{"ProfileTab", "Profile", &menu.profileTabHeader, &menu.profileTabHeaderBt},
                        {"AudioTab", "Audio", &menu.audioTabHeader, &menu.audioTabHeaderBt},
                        {"GraphicsTab", "Graphics", &menu.graphicsTabHeader, &menu.graphicsTabHeaderBt},
                        {"SteeringTab", "Steering", &menu.steeringTabHeader, &menu.steeringTabHeaderBt}};
    for (int i = 0; i < 4; ++i) {
        const Tab& tab = tabs[i];
        // Tab 0 starts at -84 and each later one a button height plus a gap lower.
        engine::Button& b = S::makeButton(page, tab.name, tab.label,
                                          UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {S::kPadding, -84.0f - i * (S::kButtonHeight + S::kGap)},
                                                  {kTabWidth, S::kButtonHeight}},
                                          S::ButtonRole::Secondary);
        *tab.button = &b;
        *tab.header = S::buttonLabel(b);
    }

    auto& profile = section(page, "SettingsProfileSection");
    menu.settingsProfileSection = profile.ref();
    S::makeText(profile, "UsernameLabel", "Your name", UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {kSectionWidth, 36.0f}},
                S::TextRole::Body, engine::TextAnchor::MiddleLeft);
    menu.usernameInputField = &S::makeInputField(
        profile, "UsernameInputField", UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -48.0f}, {420.0f, S::kButtonHeight}});
    auto& note = S::makeText(profile, "UsernameNote", "", UiPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -124.0f}, {kSectionWidth, 32.0f}},
                             S::TextRole::Small, engine::TextAnchor::MiddleLeft);
    // Set after makeText, because the Small role has already given the text the muted colour.
    note.colour = S::kWarning;
    menu.usernameNote = &note;

    auto& audio = section(page, "SettingsAudioSection");
    menu.settingsAudioSection = audio.ref();
    // Both sliders move continuously from 0 to 1, in rows 0 and 1 of the section.
    menu.audioSlider = &slider(audio, "AudioSlider", "Car sounds", 0, 1.0f, false, "", "");
    menu.musicSlider = &slider(audio, "MusicSlider", "Music", 1, 1.0f, false, "", "");

    auto& graphics = section(page, "SettingsGraphicsSection");
    menu.settingsGraphicsSection = graphics.ref();
    menu.graphicSlider = &slider(graphics, "GraphicSlider", "Quality", 0, 2.0f, true, "Low", "High");
    // The slider helper only captions the two ends, so the middle stop gets its text here. It is
    // shifted by -20 because the track, 40 units narrower than the section, has its centre 20
    // units left of the section's. The -78 is the caption height of row 0.
    S::makeText(graphics, "GraphicSliderMedium", "Medium",
                UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {-20.0f, -78.0f}, {160.0f, 30.0f}}, S::TextRole::Small,
                engine::TextAnchor::MiddleCenter);

    auto& steering = section(page, "SettingsSteeringSection");
    menu.settingsSteeringSection = steering.ref();
    // A whole-number range of 0 to 1 gives two positions: 0 under the left caption, 1 under the
    // right one.
    menu.steeringModeSlider = &slider(steering, "SteeringModeSlider", "Controls", 0, 1.0f, true, "Tilt and touch", "Buttons");
    menu.steeringSlider = &slider(steering, "SteeringSlider", "Tilt responsiveness", 1, 1.0f, false, "Low", "High");

    // Credits: the page the credits button switches to.
    auto& credits = S::makeGroup(panel.object(), "CreditsSection", UiPlace::stretch());
    menu.creditsSection = credits.ref();
    // The lower inset is the padding, a button's height and a gap, which keeps the text above the
    // Credits and Back buttons. The upper inset of 96 keeps it below the title.
    S::makeText(credits, "CreditsText",
                "Tilt Rally\n\nA small arcade racer: tilt to steer, touch to drive.\n"
                "Tracks, cars, sounds and opponents made by the game's own tools.\n"
                "Text set in DejaVu Sans.",
                UiPlace::stretch({S::kPadding * 2, S::kPadding + S::kButtonHeight + S::kGap}, {S::kPadding * 2, 96.0f}),
                S::TextRole::Body, engine::TextAnchor::UpperLeft);
    // Both pages fill the whole panel, so the credits start hidden and the settings page is the
    // one seen first.
    credits.setActive(false);

    // This button and Back are children of the panel, not of a page, so they stay visible when one
    // page is swapped for the other.
    menu.creditsButton = &S::makeButton(panel.object(), "CreditsButton", "Credits",
                                        UiPlace::at({0.0f, 0.0f}, {S::kPadding, S::kPadding}, {S::kButtonWidth, S::kButtonHeight}),
                                        S::ButtonRole::Secondary);
    menu.backBtn = &S::makeButton(panel.object(), "BackButton", "Back",
                                  UiPlace::at({1.0f, 0.0f}, {-S::kPadding, S::kPadding}, {S::kButtonWidth, S::kButtonHeight}));
}

void SettingsMenuScene::Register() {
    if (!engine::SceneRegistry::has(SettingsMenuController::kSceneName))
        engine::SceneRegistry::add(SettingsMenuController::kSceneName, [](engine::Scene& scene) { Build(scene); });
}
