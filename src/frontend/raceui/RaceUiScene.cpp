/*
 * Builds the object tree of the race interface in code and registers that builder under the
 * scene's name. Build creates the root with its canvas, group and RaceUiController, then calls one
 * helper per screen area. The parts reach the controller in two ways: the driving buttons, their
 * panel and the lap row are assigned to its fields here, while the others are found by object name
 * in its onStart. Object names are therefore part of the contract between the two files, and a
 * renamed object loses its connection. Decorative panels turn raycastTarget off so that they do
 * not catch presses meant for the buttons.
 */
#include "frontend/raceui/RaceUiScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/audio/CarSoundRouting.h"
#include "frontend/raceui/BoostBar.h"
#include "frontend/raceui/Countdown.h"
#include "frontend/raceui/InfoText.h"
#include "frontend/raceui/RaceUiController.h"
#include "frontend/raceui/UIButtonHoldTracker.h"
#include "frontend/raceui/WrongDirectionWarning.h"
#include "frontend/style/FrontendStyle.h"

namespace {

using S = FrontendStyle;

// Read while Build runs, so a change affects only scenes built afterwards.
bool developerButtons = false;

// Also the limit below which drivingButton switches to the small font.
constexpr float kDrivingButton = 116.0f;   // canvas units: a thumb on a phone held sideways
constexpr float kSmallDrivingButton = 92.0f;
constexpr float kPlateHeight = 56.0f;
// Sets both the panel's width and the room left for the number inside it.
constexpr float kSpeedPanelWidth = 270.0f;
constexpr int kSortingOrder = 10;          // above the track's own labels, below menus

// A fading part with its own canvas group, starting invisible.
engine::CanvasGroup& fader(engine::SceneObject& o) {
    // The component that fades reaches this group through its canvasGroup field and drives the
    // alpha from here on.
    auto& g = o.addComponent<engine::CanvasGroup>();
    g.alpha = 0.0f;
    // An invisible part would otherwise still lie over the screen and could take pointer presses.
    g.blocksRaycasts = false;
    return g;
}

engine::Text& bigText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      const UiPlace& place, float size, engine::TextAnchor alignment, glm::vec4 colour = S::kText) {
    engine::Text& t = S::makeText(parent, name, text, place, FrontendStyle::TextRole::Header, alignment);
    t.style.fontSize = size;
    t.style.wrap = false;
    t.colour = colour;
    return t;
}

// A clip that fails to load is logged and becomes null, so a missing sound does not stop the whole
// interface from being built.
std::shared_ptr<const engine::AudioClip> clipOrNone(const char* path) {
    try {
        return engine::AudioClip::load(path);
    } catch (const std::exception& e) {
        engine::Log::error("Race-UI: no countdown beep: {}", e.what());
        return nullptr;
    }
}

void buildRankAndLaps(engine::SceneObject& root, RaceUiController& ui) {
    // The anchor is a fraction of the parent, with {0, 1} its top left corner. Offsets point
    // inwards from there, which is why y is negative here and positive for panels along the bottom
    // edge.
    auto& plate = S::makePanel(root, "RankPanel", UiPlace::at({0.0f, 1.0f}, {S::kMargin, -S::kMargin}, {250.0f, 104.0f}));
    plate.raycastTarget = false;
    bigText(plate.object(), "T_Rank", "", UiPlace::at({0.0f, 1.0f}, {S::kPadding, -8.0f}, {220.0f, 50.0f}), 36.0f,
            engine::TextAnchor::MiddleLeft);
    auto& laps = S::makeGroup(plate.object(), "Laps", UiPlace::at({0.0f, 0.0f}, {S::kPadding, 8.0f}, {220.0f, 40.0f}));
    // Handed over directly because HideElementsForTutorial hides the whole row, not its single
    // texts.
    ui.lapsGO = laps.ref();
    auto part = [&](const char* name, const char* text, float x, float width, engine::TextAnchor alignment) {
        engine::Text& t = S::makeText(laps, name, text, UiPlace::at({0.0f, 0.5f}, {x, 0.0f}, {width, 40.0f}),
                                      FrontendStyle::TextRole::Body, alignment);
        t.style.fontSize = 28.0f;
        t.style.wrap = false;
    };
    // The four parts sit edge to edge: the label covers 0 to 54, the current lap 54 to 94, the
    // slash 94 to 108, and the total starts at 108. Right-aligning the current lap and
    // left-aligning the total keeps both numbers close to the slash however many digits they have.
    part("T_LapLabel", "Lap", 0.0f, 54.0f, engine::TextAnchor::MiddleLeft);
    part("T_CurrentLap", "1", 54.0f, 40.0f, engine::TextAnchor::MiddleRight);
    part("T_LapSeparator", "/", 94.0f, 14.0f, engine::TextAnchor::MiddleCenter);
    part("T_TotalLaps", "", 108.0f, 60.0f, engine::TextAnchor::MiddleLeft);
}

void buildSpeed(engine::SceneObject& root) {
    auto& plate = S::makePanel(root, "SpeedPanel", UiPlace::at({1.0f, 0.0f}, {-S::kMargin, S::kMargin}, {kSpeedPanelWidth, 112.0f}));
    plate.raycastTarget = false;
    // The number ends 96 units before the panel's right edge, which leaves that strip to the unit.
    // Its width is what remains after the strip and the left padding. Right alignment keeps the
    // last digit in place as the speed gains or loses digits.
    bigText(plate.object(), "T_Speed", "0", UiPlace::at({1.0f, 0.5f}, {-96.0f, 4.0f}, {kSpeedPanelWidth - 96.0f - S::kPadding, 96.0f}), 68.0f,
            engine::TextAnchor::MiddleRight);
    engine::Text& unit = S::makeText(plate.object(), "T_SpeedUnit", "km/h",
                                     UiPlace::at({1.0f, 0.0f}, {-S::kPadding, 22.0f}, {70.0f, 30.0f}),
                                     FrontendStyle::TextRole::Muted, engine::TextAnchor::LowerRight);
    unit.style.wrap = false;
}

void buildBoostAndRocket(engine::SceneObject& root) {
    // The bar: a plate, a mask that slides, the fill inside it that stays put.
    auto& bar = S::makePanel(root, "BoostBar", UiPlace::at({0.5f, 0.0f}, {0.0f, S::kMargin}, {360.0f, 44.0f}));
    bar.raycastTarget = false;
    S::makeText(bar.object(), "T_BoostLabel", "BOOST", UiPlace::at({0.0f, 0.5f}, {12.0f, 0.0f}, {90.0f, 36.0f}),
                FrontendStyle::TextRole::Small, engine::TextAnchor::MiddleLeft)
        .font = S::boldFont();
    auto& track = S::makePanel(bar.object(), "BoostBarTrack", UiPlace::at({1.0f, 0.5f}, {-10.0f, 0.0f}, {250.0f, 20.0f}),
                               S::kPanelRaised);
    track.raycastTarget = false;
    // Mask, fill and track are all 250 by 20, so with the mask at its starting place the fill
    // covers the track completely.
    auto& mask = S::makeGroup(track.object(), "BoostBarMask", UiPlace::at({0.0f, 0.5f}, {0.0f, 0.0f}, {250.0f, 20.0f}));
    mask.addComponent<engine::RectMask>();
    auto& fill = S::makePanel(mask, "BoostBarFill", UiPlace::at({0.0f, 0.5f}, {0.0f, 0.0f}, {250.0f, 20.0f}), S::kAccent);
    fill.raycastTarget = false;
    // Sits on the bar's own object because the controller looks for the component on the object
    // named "BoostBar".
    auto& boost = bar.object().addComponent<BoostBar>();
    boost._boostBarMaskRectTransform = mask.getComponent<engine::RectTransform>();
    boost._boostBarFillRectTransform = fill.object().getComponent<engine::RectTransform>();

    // Stacked one gap above the 44 unit high bar instead of sharing its place, because a boost can
    // still be acting while a rocket is ready and both are then shown.
    auto& rocket = S::makePanel(root, "MissileIndicator",
                                UiPlace::at({0.5f, 0.0f}, {0.0f, S::kMargin + 44.0f + S::kGap}, {230.0f, 44.0f}));
    rocket.raycastTarget = false;
    auto& dot = S::makePanel(rocket.object(), "RocketMark", UiPlace::at({0.0f, 0.5f}, {14.0f, 0.0f}, {18.0f, 18.0f}),
                             S::kWarning);
    dot.raycastTarget = false;
    S::makeText(rocket.object(), "T_Rocket", "Rocket ready", UiPlace::at({0.0f, 0.5f}, {42.0f, 0.0f}, {180.0f, 36.0f}),
                FrontendStyle::TextRole::Body, engine::TextAnchor::MiddleLeft);
}

void buildMessages(engine::SceneObject& root) {
    auto& warning = S::makePanel(root, "WrongDirectionWarning", UiPlace::at({0.5f, 1.0f}, {0.0f, -150.0f}, {420.0f, 86.0f}),
                                 glm::vec4(0.55f, 0.06f, 0.05f, 0.88f));
    warning.raycastTarget = false;
    bigText(warning.object(), "T_WrongWay", "WRONG WAY", UiPlace::stretch(), 48.0f, engine::TextAnchor::MiddleCenter);
    // Added to the named plate itself, since the controller expects the component there. The same
    // holds for InfoText and Countdown below.
    auto& blink = warning.object().addComponent<WrongDirectionWarning>();
    blink.canvasGroup = &fader(warning.object());
    // One blink takes 2 pi / 7, about 0.9 seconds. The component's default of 0.1 would need about
    // 63 seconds.
    blink.fadeFactor = 7.0f;  // radians per second: a blink a little under a second long

    // Starts at the top margin and is 56 units high, while the warning above starts 150 units
    // down, so both can be read at once.
    auto& info = S::makePanel(root, "InfoText", UiPlace::at({0.5f, 1.0f}, {0.0f, -S::kMargin}, {560.0f, kPlateHeight}));
    info.raycastTarget = false;
    engine::Text& infoLabel = S::makeText(info.object(), "T_Info", "", UiPlace::stretch({S::kPadding, 0.0f}, {S::kPadding, 0.0f}),
                                          FrontendStyle::TextRole::Body, engine::TextAnchor::MiddleCenter);
    auto& infoText = info.object().addComponent<InfoText>();
    infoText.canvasGroup = &fader(info.object());
    infoText.infoText = &infoLabel;

    // The group holds both the plate and the digits, so the single fader added to it below fades
    // them together.
    auto& countdown = S::makeGroup(root, "Countdown", UiPlace::at({0.5f, 0.5f}, {0.0f, 60.0f}, {420.0f, 220.0f}));
    auto& disc = S::makePanel(countdown, "CountdownPlate", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 190.0f}));
    disc.raycastTarget = false;
    engine::Text& digits = bigText(countdown, "T_Countdown", "", UiPlace::stretch(), 150.0f,
                                   engine::TextAnchor::MiddleCenter, S::kAccent);
    auto& c = countdown.addComponent<Countdown>();
    c.canvasGroup = &fader(countdown);
    c._text = &digits;
    auto& beep = countdown.addComponent<engine::AudioSource>();
    // A blend of zero plays the beep without a position in the world, so the camera's place does
    // not change its loudness.
    beep.setSpatialBlend(0.0f);
    beep.setOutputGroup(CarSoundRouting::FindGroup(CarSoundRouting::kInterfaceGroup));
    c.beepAudioSource = &beep;
    // Either clip may be null here, when its file could not be loaded.
    c.beepLow = clipOrNone("Audio/Effects/Countdown/BeepLow");
    c.beepHigh = clipOrNone("Audio/Effects/Countdown/BeepHigh");
}

engine::ComponentRef<UIButtonHoldTracker> drivingButton(engine::SceneObject& panel, const std::string& name,
                                                        const char* label, glm::vec2 anchor, glm::vec2 position,
                                                        float size, glm::vec4 colour) {
    // Unlike the decorative panels, this plate keeps its raycast target, because the tracker on
    // the same object lives from the pointer events it receives.
    auto& plate = S::makePanel(panel, name, UiPlace::at(anchor, position, {size, size}), colour);
    engine::Text& t = S::makeText(plate.object(), "Text", label, UiPlace::stretch(), FrontendStyle::TextRole::Header,
                                  engine::TextAnchor::MiddleCenter);
    t.style.wrap = false;
    if (size < kDrivingButton) t.style.fontSize = S::kSmallSize;  // word labels; the arrows stay large
    // The tracker records holding, not clicks, which is why these are plates and not engine
    // buttons. The controller reads its state every frame.
    return &plate.object().addComponent<UIButtonHoldTracker>();
}

void buildOnScreenControls(engine::SceneObject& root, RaceUiController& ui) {
    auto& panel = S::makeGroup(root, "OnScreenControls", UiPlace::stretch());
    // The controller switches this panel on or off by steering mode, and with it the six buttons
    // below it.
    ui._onScreenControls = panel.ref();
    const float m = S::kMargin, g = S::kGap, b = kDrivingButton, s = kSmallDrivingButton;
    const glm::vec4 steer = S::kSecondary, brake{0.55f, 0.10f, 0.08f, 0.85f}, item{0.10f, 0.36f, 0.62f, 0.85f};
    // Left corner: steering at the bottom, brake and item above it.
    ui._leftBtn = drivingButton(panel, "LeftButton", "\xE2\x97\x80", {0.0f, 0.0f}, {m, m}, b, steer);
    // Starts one button width and one gap to the right of the left arrow. The brake and item row
    // uses the same step upwards, so it clears the large arrows.
    ui._rightBtn = drivingButton(panel, "RightButton", "\xE2\x96\xB6", {0.0f, 0.0f}, {m + b + g, m}, b, steer);
    ui._brake1Btn = drivingButton(panel, "Brake1Button", "BRAKE", {0.0f, 0.0f}, {m, m + b + g}, s, brake);
    ui._item1Btn = drivingButton(panel, "Item1Button", "ITEM", {0.0f, 0.0f}, {m + s + g, m + b + g}, s, item);
    // Right corner, above the speed: the same brake and item for the other thumb.
    const float aboveSpeed = m + 112.0f + g;  // the speed panel's height
    // Offsets run leftwards from the right edge: item sits at the margin and brake one small
    // button and one gap further in, so brake is left of item on both sides.
    ui._brake2Btn = drivingButton(panel, "Brake2Button", "BRAKE", {1.0f, 0.0f}, {-(m + s + g), aboveSpeed}, s, brake);
    ui._item2Btn = drivingButton(panel, "Item2Button", "ITEM", {1.0f, 0.0f}, {-m, aboveSpeed}, s, item);
}

}  // namespace

void RaceUiScene::SetDeveloperButtons(bool on) { developerButtons = on; }
bool RaceUiScene::DeveloperButtons() { return developerButtons; }

void RaceUiScene::Build(engine::Scene& scene) {
    engine::SceneObject& root = scene.createObject(RaceUiHooks::kObjectName);
    S::makeCanvas(root, kSortingOrder);
    // The controller takes this group in its onStart and shows or hides the whole interface
    // through its alpha.
    auto& group = root.addComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;  // shown once the race has a player

    // Added before the parts because two of the builders fill in its fields. Its onStart looks the
    // other parts up by name and must not run until Build has finished.
    auto& ui = root.addComponent<RaceUiController>();
    buildOnScreenControls(root, ui);
    buildRankAndLaps(root, ui);
    buildSpeed(root);
    buildBoostAndRocket(root);
    buildMessages(root);

    engine::Button& pause = S::makeButton(root, "PauseButton", "II",
                                          UiPlace::at({1.0f, 1.0f}, {-S::kMargin, -S::kMargin}, {72.0f, 72.0f}),
                                          FrontendStyle::ButtonRole::Secondary);
    // The style may give the button no label, hence the check.
    if (engine::Text* label = S::buttonLabel(pause)) label->style.fontSize = 30.0f;
    // The debug view is a developer's tool: its button comes with --dev, once its scene exists.
    if (developerButtons && engine::SceneRegistry::has(RaceUiController::kDebugScene))
        S::makeButton(root, "DebugButton", "Debug",
                      UiPlace::at({1.0f, 1.0f}, {-(S::kMargin + 72.0f + S::kGap), -S::kMargin}, {120.0f, 72.0f}),
                      FrontendStyle::ButtonRole::Secondary);
    // Needs only the developer flag, not the debug scene, so it can appear without the debug
    // button. It sits below the pause button, the debug button to its left.
    if (developerButtons)
        S::makeButton(root, "FinishRaceButton", "Finish",
                      UiPlace::at({1.0f, 1.0f}, {-S::kMargin, -(S::kMargin + 72.0f + S::kGap)}, {120.0f, 56.0f}),
                      FrontendStyle::ButtonRole::Secondary);
}

void RaceUiScene::Register() {
    // A scene registered earlier (a test's stand-in) stays.
    if (!engine::SceneRegistry::has(kSceneName))
        engine::SceneRegistry::add(kSceneName, [](engine::Scene& scene) { Build(scene); });
}
