// Per-frame key and touch phases: what a frame sees for presses, releases and taps between frames.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace {

using engine::InputState;
using engine::Key;
using engine::TouchPhase;

// Feeds key and touch events into an InputState and checks what a reader sees between one
// beginFrame() and the next. Down and up edges last for the frame in which they arrive, while the
// held state carries over. Touches add a rule of their own: a finger shows one phase at a time, so
// events that come too fast for that are held back and played out over later frames. Every test
// therefore calls beginFrame() first and again wherever a frame passes.
TEST(InputStateKeys, PressHoldRelease) {
    InputState s;
    s.beginFrame();
    s.pressKey(Key::W);
    EXPECT_TRUE(s.getKeyDown(Key::W));
    EXPECT_TRUE(s.getKey(Key::W));
    EXPECT_FALSE(s.getKeyUp(Key::W));

    s.beginFrame();
    // Repeats of a held key arrive as further presses. They must not produce a second down edge.
    s.pressKey(Key::W);  // auto-repeat of a held key
    EXPECT_FALSE(s.getKeyDown(Key::W));
    EXPECT_TRUE(s.getKey(Key::W));

    s.beginFrame();
    s.releaseKey(Key::W);
    EXPECT_TRUE(s.getKeyUp(Key::W));
    EXPECT_FALSE(s.getKey(Key::W));

    s.beginFrame();
    EXPECT_FALSE(s.getKeyUp(Key::W));
    // The key is already up, so there is no change of state and no up edge.
    s.releaseKey(Key::W);  // a release without a press
    EXPECT_FALSE(s.getKeyUp(Key::W));
}

TEST(InputStateKeys, PressAndReleaseWithinOneFrameShowBothEdges) {
    InputState s;
    s.beginFrame();
    s.pressKey(Key::Space);
    // The release clears the held state but leaves the down edge standing, so a quick tap is not
    // lost to code that polls once per frame.
    s.releaseKey(Key::Space);
    EXPECT_TRUE(s.getKeyDown(Key::Space));
    EXPECT_TRUE(s.getKeyUp(Key::Space));
    EXPECT_FALSE(s.getKey(Key::Space));
    EXPECT_FALSE(s.getKeyDown(Key::A));
}

TEST(InputStateTouches, PhasesOfOneTouch) {
    InputState s;
    s.beginFrame();
    s.touchDown(1, {100, 50});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Began);

    // A new frame without any event turns Began into Stationary.
    s.beginFrame();
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Stationary);
    s.touchMove(1, {110, 50});
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Moved);
    // The movement within this frame: 110 - 100 in x. It returns to zero at the next beginFrame().
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(10, 0));

    s.beginFrame();
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0, 0));
    // The lifted touch stays in the list for the rest of this frame, with its final position, and
    // the next beginFrame() removes it.
    s.touchUp(1, {115, 50});
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.touch(0).position, glm::vec2(115, 50));

    s.beginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputStateTouches, TapBetweenTwoFramesIsSeenDownThenEnded) {
    InputState s;
    s.beginFrame();
    s.touchDown(0, {900, 300});
    // The release is held back because the touch has not been shown as Began for a frame yet.
    // Ended follows in the next one.
    s.touchUp(0, {900, 300});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Began);

    s.beginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Ended);

    s.beginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputStateTouches, SameFingerEndingAndBeginningInOneFrameStartsAgainNextFrame) {
    // A double tap faster than the frame rate: two taps, never one merged touch.
    InputState s;
    s.beginFrame();
    s.touchDown(0, {900, 300});
    s.beginFrame();
    s.touchUp(0, {900, 300});
    // The first tap still occupies this finger as Ended, so the second tap's press and release
    // both wait. They appear as Began and Ended in the two frames that follow.
    s.touchDown(0, {905, 300});
    s.touchUp(0, {905, 300});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Ended);

    s.beginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Began);
    // The second tap keeps its own position, 905 rather than 900.
    EXPECT_EQ(s.touch(0).position, glm::vec2(905, 300));

    s.beginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Ended);

    s.beginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputStateTouches, TwoFingersAndUnknownIds) {
    InputState s;
    s.beginFrame();
    s.touchDown(1, {100, 100});
    s.touchDown(2, {1000, 100});
    s.touchMove(7, {5, 5});  // never went down: ignored
    s.touchUp(8, {5, 5});
    EXPECT_EQ(s.touchCount(), 2);
    ASSERT_NE(s.findTouch(2), nullptr);
    EXPECT_EQ(s.findTouch(2)->position, glm::vec2(1000, 100));
    // A move for an unknown finger must not create a touch as a side effect.
    EXPECT_EQ(s.findTouch(7), nullptr);
}

TEST(InputStateTouches, ReleaseAllCancelsTouchesAndReleasesKeys) {
    InputState s;
    s.beginFrame();
    s.touchDown(1, {100, 100});
    s.pressKey(Key::D);
    s.beginFrame();
    // Touches end as Canceled rather than Ended, so a reader can tell an interruption from a
    // lifted finger. The touch stays readable during this frame.
    s.releaseAll();
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.getKeyUp(Key::D));
    EXPECT_FALSE(s.anyKey());
}

}  // namespace
