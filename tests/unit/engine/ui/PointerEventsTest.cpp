// Pointer events: several fingers at once, click against drag, listeners replaced, canvas
// groups that fade and block, and touches from the input service.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using testsupport::UiFixture;

// Holds true from a pointer-down to the next pointer-up, like the race interface's hold buttons.
class HoldTracker : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    bool pressed = false;
    void onPointerDown(const engine::PointerEvent&) override { pressed = true; }
    void onPointerUp(const engine::PointerEvent&) override { pressed = false; }
};

class DragRecorder : public engine::Component, public engine::DragHandler {
public:
    int begins = 0, drags = 0, ends = 0;
    void onBeginDrag(const engine::PointerEvent&) override { ++begins; }
    void onDrag(const engine::PointerEvent&) override { ++drags; }
    void onEndDrag(const engine::PointerEvent&) override { ++ends; }
};

TEST_F(UiFixture, TwoFingersHoldTwoButtonsAndReleaseThemApart) {
    auto& canvas = makeCanvas();
    auto& steer = makeButton(canvas.object(), "Steer", {200, 200});
    auto& brake = makeButton(canvas.object(), "Brake", {1700, 200});
    auto& steerHold = steer.object().addComponent<HoldTracker>();
    auto& brakeHold = brake.object().addComponent<HoldTracker>();
    int steerClicks = 0, brakeClicks = 0;
    steer.onClick.addListener([&] { ++steerClicks; });
    brake.onClick.addListener([&] { ++brakeClicks; });

    ui.pointerDown(engine(), 3, {210, 190});
    ui.pointerDown(engine(), 7, {1690, 210});
    engine().runFrames(3);
    EXPECT_TRUE(steerHold.pressed);
    EXPECT_TRUE(brakeHold.pressed);
    EXPECT_EQ(steer.currentState(), engine::Selectable::State::Pressed);
    EXPECT_EQ(brake.currentState(), engine::Selectable::State::Pressed);
    EXPECT_EQ(ui.pointers().downCount(), 2);

    ui.pointerUp(engine(), 3, {210, 190});  // the steering finger lets go first
    EXPECT_FALSE(steerHold.pressed);
    EXPECT_TRUE(brakeHold.pressed);
    EXPECT_EQ(steerClicks, 1);
    EXPECT_EQ(brakeClicks, 0);
    EXPECT_EQ(brake.currentState(), engine::Selectable::State::Pressed);
    engine().runFrames(2);
    ui.pointerUp(engine(), 7, {1690, 210});
    EXPECT_FALSE(brakeHold.pressed);
    EXPECT_EQ(brakeClicks, 1);
}

TEST_F(UiFixture, OneButtonHeldByTwoFingersStaysPressedUntilBothLetGo) {
    auto& canvas = makeCanvas();
    auto& b = makeButton(canvas.object(), "B", {500, 500});
    ui.pointerDown(engine(), 1, {480, 500});
    ui.pointerDown(engine(), 2, {520, 500});
    ui.pointerUp(engine(), 1, {480, 500});
    EXPECT_TRUE(b.isPressed());
    ui.pointerUp(engine(), 2, {520, 500});
    EXPECT_FALSE(b.isPressed());
}

TEST_F(UiFixture, AClickNeedsTheReleaseOnTheButtonAndNoDrag) {
    auto& canvas = makeCanvas();
    auto& list = makeImage(canvas.object(), "List", glm::vec2(0.5f), glm::vec2(0.0f), {800, 800});
    auto& drag = list.object().addComponent<DragRecorder>();
    auto& inList = makeButton(list.object(), "Entry", {400, 400});
    auto& alone = makeButton(canvas.object(), "Alone", {200, 100});
    int entryClicks = 0, aloneClicks = 0;
    inList.onClick.addListener([&] { ++entryClicks; });
    alone.onClick.addListener([&] { ++aloneClicks; });

    struct Case {
        const char* what;
        glm::vec2 down, up;
        int entry, alone;
    };
    // The entry sits at the canvas centre (960, 540); Alone at (200, 100).
    const Case cases[] = {
        {"tap", {960, 540}, {960, 540}, 1, 0},
        {"small wobble stays a click", {960, 540}, {965, 544}, 1, 0},
        {"drag in the list: no click", {960, 540}, {960, 590}, 0, 0},
        {"released off the button", {200, 100}, {400, 400}, 0, 0},
        {"released back on the button", {200, 100}, {205, 102}, 0, 1},
    };
    for (const Case& c : cases) {
        entryClicks = aloneClicks = 0;
        ui.pointerDown(engine(), 0, c.down);
        ui.pointerMove(engine(), 0, (c.down + c.up) * 0.5f);
        ui.pointerUp(engine(), 0, c.up);
        EXPECT_EQ(entryClicks, c.entry) << c.what;
        EXPECT_EQ(aloneClicks, c.alone) << c.what;
    }
    EXPECT_EQ(drag.begins, 1);
    EXPECT_EQ(drag.ends, 1);
    EXPECT_GE(drag.drags, 1);
    // The drag took the press away from the entry, so it is not left pressed.
    EXPECT_FALSE(inList.isPressed());
}

TEST_F(UiFixture, ListenersAreReplacedAndRemovedOneByOne) {
    auto& canvas = makeCanvas();
    auto& b = makeButton(canvas.object(), "B", {500, 500});
    std::vector<std::string> calls;
    const auto first = b.onClick.addListener([&] { calls.push_back("first"); });
    b.onClick.addListener([&] { calls.push_back("second"); });
    ui.tap(engine(), 0, {500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    EXPECT_TRUE(b.onClick.removeListener(first));
    EXPECT_FALSE(b.onClick.removeListener(first));
    ui.tap(engine(), 0, {500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    // A listener that replaces the listeners while it runs (a panel refilled by its own button):
    // this click finishes with the old set, the next one uses the new one.
    calls.clear();
    b.onClick.replaceListeners([&] {
        calls.push_back("refill");
        b.onClick.replaceListeners([&] { calls.push_back("new"); });
    });
    b.onClick.addListener([&] { calls.push_back("old"); });
    ui.tap(engine(), 0, {500, 500});
    ui.tap(engine(), 0, {500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"refill", "old", "new"}));

    // Not interactable: no click at all.
    calls.clear();
    b.setInteractable(false);
    ui.tap(engine(), 0, {500, 500});
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiFixture, CanvasGroupsFadeBlockAndDisableTheirSubtree) {
    auto& canvas = makeCanvas();
    auto& behind = makeButton(canvas.object(), "Behind", {960, 540}, {600, 600});
    auto& panel = makeRect(canvas.object(), "Panel", glm::vec2(0.5f), glm::vec2(0.0f), {400, 400});
    auto& group = panel.object().addComponent<engine::CanvasGroup>();
    auto& inner = panel.object().addComponent<engine::CanvasGroup>();  // groups on one object multiply too
    auto& front = makeButton(panel.object(), "Front", {200, 200});
    int behindClicks = 0, frontClicks = 0;
    behind.onClick.addListener([&] { ++behindClicks; });
    front.onClick.addListener([&] { ++frontClicks; });

    auto drawnAlpha = [&]() -> int {
        const auto& list = ui.buildDrawList(engine());
        // The front button is the last quad drawn when it is drawn at all.
        if (list.quadCount() < 2) return -1;
        return list.vertices.back().colour.w;
    };

    group.alpha = 0.5f;
    inner.alpha = 0.5f;
    EXPECT_EQ(drawnAlpha(), 64);
    EXPECT_NEAR(engine::CanvasGroup::effectAt(front.object()).alpha, 0.25f, 1e-6f);
    ui.tap(engine(), 0, {960, 540});
    EXPECT_EQ(frontClicks, 1);

    // Alpha 0: not drawn and not clickable; the touch reaches what lies behind.
    group.alpha = 0.0f;
    EXPECT_EQ(drawnAlpha(), -1);
    ui.tap(engine(), 0, {960, 540});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1);

    // Visible but letting touches through.
    group.alpha = 1.0f;
    inner.alpha = 1.0f;
    group.blocksRaycasts = false;
    ui.tap(engine(), 0, {960, 540});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 2);

    // Shown and hit, but not interactable: the touch stops at the front button and does nothing.
    group.blocksRaycasts = true;
    group.interactable = false;
    ui.tap(engine(), 0, {960, 540});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 2);
    EXPECT_EQ(front.currentState(), engine::Selectable::State::Disabled);
    EXPECT_EQ(behind.currentState(), engine::Selectable::State::Normal);
}

TEST_F(UiFixture, ColourBlockTintsTheTargetGraphicByState) {
    auto& canvas = makeCanvas();
    auto& b = makeButton(canvas.object(), "B", {500, 500});
    b.colours.normal = {1, 1, 1, 1};
    b.colours.pressed = {0.5f, 0.5f, 0.5f, 1};
    b.colours.disabled = {0.2f, 0.2f, 0.2f, 0.5f};
    b.colours.fadeDuration = 0.1f;
    auto* image = b.object().getComponent<engine::UiImage>();
    engine().runFrame();
    EXPECT_EQ(image->tint(), glm::vec4(1.0f));
    ui.pointerDown(engine(), 0, {500, 500});
    engine().runFrame();  // 0.02 s of a 0.1 s fade
    EXPECT_GT(image->tint().x, 0.5f);
    EXPECT_LT(image->tint().x, 1.0f);
    engine().runFrames(5);
    EXPECT_NEAR(image->tint().x, 0.5f, 1e-5f);
    ui.pointerUp(engine(), 0, {500, 500});
    b.setInteractable(false);
    engine().runFrames(6);
    EXPECT_NEAR(image->tint().x, 0.2f, 1e-5f);
    EXPECT_NEAR(image->tint().w, 0.5f, 1e-5f);
}

TEST_F(UiFixture, TouchesFromTheInputServiceDriveThePointers) {
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // Finger 1 holds the left button from frame 1 to 5, finger 2 taps the right one in frame 3.
    source->touchBegin(1, 1, {200, 200}).touchEnd(5, 1, {200, 200}).tap(3, 2, {1700, 200});
    engine::Input input(std::move(source));
    engine().addSystem(input);
    ui.setScreenSize(std::nullopt);
    input.state().setScreenSize({1920, 1080});

    auto& canvas = makeCanvas();
    auto& left = makeButton(canvas.object(), "Left", {200, 200});
    auto& right = makeButton(canvas.object(), "Right", {1700, 200});
    auto& leftHold = left.object().addComponent<HoldTracker>();
    int rightClicks = 0;
    right.onClick.addListener([&] { ++rightClicks; });
    std::vector<int> heldFrames;
    for (int frame = 0; frame < 8; ++frame) {
        engine().runFrame();
        if (leftHold.pressed) heldFrames.push_back(frame);
    }
    EXPECT_EQ(heldFrames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(rightClicks, 1);
    engine().removeSystem(input);
}

}  // namespace
