/*
 * Builds the whole tutorial interface in code under one root object and hands the controller on
 * that root a reference to each piece it has to drive. The controller is added first and its
 * fields are filled as the screens are made, so what reads them has to run after Build has
 * returned. Build itself hides nothing and connects no button: it leaves the intro, help and game
 * screens side by side under the root, with pages that share one position.
 */
#include "frontend/tutorial/TutorialScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/style/FrontendStyle.h"
#include "frontend/tutorial/IntroController.h"
#include "frontend/tutorial/TutorialController.h"

namespace {

using S = FrontendStyle;

constexpr int kSortingOrder = 20;  // over the race interface
// Default for both intro pages and the six help pages; with it the body text gets a height of 340
// - 100 = 240.
constexpr glm::vec2 kPageSize{700.0f, 340.0f};

// A page: a panel in the middle of the screen with a title and a text.
engine::SceneObject& page(engine::SceneObject& parent, const std::string& name, const char* title, const char* body,
                          glm::vec2 size = kPageSize) {
    // The children are named after the page, so "DriftHelp" gets "DriftHelpTitle" and
    // "DriftHelpText".
    auto& panel = S::makePanel(parent, name, UiPlace::at({0.5f, 0.5f}, {0.0f, 40.0f}, size));
    S::makeTitle(panel.object(), name + "Title", title);
    // The text starts 80 below the panel's top edge to clear the title, and is narrowed by the
    // padding on both sides.
    S::makeText(panel.object(), name + "Text", body,
                UiPlace::at({0.5f, 1.0f}, {0.0f, -80.0f}, {size.x - 2.0f * S::kPadding, size.y - 100.0f}),
                S::TextRole::Body, engine::TextAnchor::UpperLeft);
    // The panel's object is returned so that a caller can put more into the page, as the name page
    // does with its input field.
    return panel.object();
}

engine::InputField& nameField(engine::SceneObject& parent) {
    auto& field = S::makeInputField(parent, "NameInputField", UiPlace::at({0.5f, 0.0f}, {0.0f, 70.0f}, {420.0f, S::kButtonHeight}),
                                    "Your name");
    // The limit comes from the controller's constant, so the field and the controller cannot
    // disagree about it.
    field.characterLimit = TutorialController::kNameLimit;
    return field;
}

}  // namespace

// A null `elements`, or one without a child "Items", is accepted: the controller's `items` then
// stays an empty reference while the rest is built as usual.
void TutorialScene::Build(engine::Scene& scene, engine::SceneObject* elements) {
    engine::SceneObject& root = scene.createObject(TutorialController::kObjectName);
    S::makeCanvas(root, kSortingOrder);
    auto& t = root.addComponent<TutorialController>();
    if (elements)
        if (engine::SceneObject* items = elements->findChild("Items")) t.items = items->ref();

    // The line between the halves that brake and accelerate, with their names.
    auto& line = S::makeGroup(root, "SideSeparationLine", UiPlace::stretch());
    // The line runs up the middle, where the player touches to drive. It must not be a raycast
    // target, or it could take touches meant for the halves beside it.
    S::makePanel(line, "Line", UiPlace{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {4.0f, 720.0f}}, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f))
        .raycastTarget = false;
    // x is the offset from the middle as a fraction of the width: -0.25 anchors BRAKE at 0.25 and
    // 0.25 anchors ACCELERATE at 0.75, the centre of each half.
    for (auto [name, label, x] : {std::tuple{"LeftHalfLabel", "BRAKE", -0.25f}, std::tuple{"RightHalfLabel", "ACCELERATE", 0.25f}}) {
        auto& plate = S::makePanel(line, name, UiPlace{{0.5f + x, 0.0f}, {0.5f, 0.0f}, {0.0f, S::kMargin}, {240.0f, 48.0f}});
        // These plates lie on the driving halves too, so touches have to pass through them.
        plate.raycastTarget = false;
        S::makeText(plate.object(), "Text", label, UiPlace::stretch(), S::TextRole::Body, engine::TextAnchor::MiddleCenter).font =
            S::boldFont();
    }
    // The group holds the line and both labels, so this one reference shows or hides all three.
    t.sideSeparationLine = line.ref();

    // Intro: the name page or the welcome, and their continue button.
    auto& intro = S::makePanel(root, "IntroScreen", UiPlace::stretch(), glm::vec4(0.0f, 0.0f, 0.0f, 0.45f));
    intro.object().addComponent<IntroController>();
    t.introScreen = intro.object().ref();
    // The "1 to 10" in this text is written by hand: change it together with kNameLimit.
    auto& name = page(intro.object(), "NameIntro", "Welcome to Tilt Rally",
                      "What should the other drivers call you?\n1 to 10 characters; you can change it later in the settings.");
    // The field is a child of the name page, so it appears and disappears with that page.
    t.nameInputField = &nameField(name);
    t.nameIntro = name.ref();
    t.tutorialIntro = page(intro.object(), "TutorialIntro", "Tutorial",
                           "Six short lessons on the track: accelerate, brake, steer, use an item, drift and finish.\n"
                           "The game waits while you read each one.")
                          .ref();
    // The button belongs to the intro screen and not to a page, so the name page and the welcome
    // share it. What a press means therefore depends on the intro state the controller keeps.
    t.continueButtonIntroScreen = &S::makeButton(intro.object(), "ContinueButtonIntroScreen", "Continue",
                                                 UiPlace::at({0.5f, 0.0f}, {0.0f, 90.0f}, {S::kButtonWidth, S::kButtonHeight}));

    // The help page: one explanation at a time, and its continue button.
    auto& help = S::makeGroup(root, "HelpScreen", UiPlace::stretch());
    t.helpScreen = help.ref();
    // All six help pages take the same place in the middle of the screen, so only one may be
    // active at a time or their texts overlap.
    t.accelerationHelp = page(help, "AccelerationHelp", "Accelerate",
                              "Touch and hold the right half of the screen to drive.\nKeyboard: W or the up arrow.")
                             .ref();
    t.decelerationHelp = page(help, "DecelerationHelp", "Brake",
                              "Touch the left half of the screen to brake, and hold it to drive backwards.\n"
                              "Keyboard: S or the down arrow.")
                             .ref();
    t.steeringHelp = page(help, "SteeringHelp", "Steer",
                          "Tilt your device like a steering wheel.\nKeyboard: A and D or the left and right arrows.")
                         .ref();
    t.itemHelp = page(help, "ItemHelp", "Items",
                      "The boxes on the track hold boosts and rockets. Double tap the right half of the screen to use "
                      "what you picked up.\nKeyboard: space.")
                     .ref();
    t.driftHelp = page(help, "DriftHelp", "Drift",
                       "Press both halves of the screen at the same time while steering to slide through a bend.\n"
                       "Keyboard: W and S together while steering.")
                      .ref();
    t.finishHelp = page(help, "FinishHelp", "Well done!",
                        "You know all it takes. Leave the tutorial and start your first race from the main menu.")
                       .ref();
    // One button serves all six pages, which is why it hangs on the help screen itself.
    t.continueButtonHelpScreen = &S::makeButton(help, "ContinueButtonHelpScreen", "Continue",
                                                UiPlace::at({0.5f, 0.0f}, {0.0f, 110.0f}, {S::kButtonWidth, S::kButtonHeight}));

    // While driving: the page's short text, skip and (at the end) exit.
    auto& game = S::makeGroup(root, "GameScreen", UiPlace::stretch());
    t.gameScreen = game.ref();
    auto& plate = S::makePanel(game, "GameScreenInfo", UiPlace::at({0.5f, 1.0f}, {0.0f, -S::kMargin - 64.0f}, {720.0f, 60.0f}));
    // The plate is shown while the car is being driven, so it must not catch touches.
    plate.raycastTarget = false;
    // Starts empty because the text depends on the page reached; the controller fills it in. The
    // side padding keeps long lines inside the plate.
    t.gameScreenInfoText = &S::makeText(plate.object(), "GameScreenInfoText", "",
                                        UiPlace::stretch({S::kPadding, 0.0f}, {S::kPadding, 0.0f}), S::TextRole::Body,
                                        engine::TextAnchor::MiddleCenter);
    t.skipTutorialButton = &S::makeButton(game, "SkipTutorialButton", "Skip tutorial",
                                          UiPlace::at({1.0f, 1.0f}, {-S::kMargin, -S::kMargin}, {S::kButtonWidth, S::kSmallButtonHeight}),
                                          S::ButtonRole::Secondary);
    // Placed near the middle of the screen and created together with the skip button, so the
    // controller has to keep it hidden until the end.
    t.exitButton = &S::makeButton(game, "ExitButton", "Finish tutorial",
                                  UiPlace::at({0.5f, 0.5f}, {0.0f, -40.0f}, {280.0f, S::kButtonHeight}));

    // The question is built on the root and not in the game screen, so hiding that screen does not
    // take the question with it.
    t._questionPanel = &QuestionPanel::Build(root);
}
