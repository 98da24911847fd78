// Scripted input arrives in the frame it is scheduled for, through the input service.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyTilt.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/EngineFixture.h"

namespace {

// Records, in every onFrame, what the input service shows.
class InputProbe : public engine::Component {
public:
    // One row per frame, copied out so that the whole run can be checked after it is over.
    struct Seen {
        int64_t frame;
        bool spaceDown, spaceHeld, spaceUp;
        int touches;
        engine::TouchPhase phase;
        float accelerationX;
    };
    void onFrame() override {
        auto* input = engine().findSystem<engine::Input>();
        const auto& t = input->touches();
        // With no touches the phase is filled with Canceled as a placeholder, so it means
        // something only when the touch count is above 0.
        seen.push_back({engine().time().frameCount, input->getKeyDown(engine::Key::Space),
                        input->getKey(engine::Key::Space), input->getKeyUp(engine::Key::Space),
                        static_cast<int>(t.size()), t.empty() ? engine::TouchPhase::Canceled : t.front().phase,
                        input->accelerationX()});
    }
    std::vector<Seen> seen;
};

class ScriptedInputTest : public testsupport::EngineFixture {
protected:
    ScriptedInputTest() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The plain pointer is taken before the move on the next line, which leaves source null.
        // The object itself lives on inside the input service.
        script = source.get();
        input = std::make_unique<engine::Input>(std::move(source));
        engine().addSystem(*input);
        probe = &engine().createObject("Probe").addComponent<InputProbe>();
    }
    // Does not own the source; it is valid as long as input is.
    engine::ScriptedInputSource* script;
    std::unique_ptr<engine::Input> input;
    // Points at a component that belongs to the engine's Probe object.
    InputProbe* probe;
};

TEST_F(ScriptedInputTest, KeysAndTouchesArriveInTheirFrames) {
    // Space goes down in frame 3 and, held for 2 frames, comes up in frame 5. The touch starts in
    // frame 5 and lifts 1 frame later. The acceleration applies from frame 4.
    script->keyHold(3, engine::Key::Space, 2).tap(5, 0, {1000, 200}, 1).accelerationX(4, 0.3f);
    engine().runFrames(8);
    ASSERT_EQ(probe->seen.size(), 8u);
    for (const auto& s : probe->seen) {
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(s.spaceDown, s.frame == 3);
        // Frame 5, where the key comes up, already counts as not held.
        EXPECT_EQ(s.spaceHeld, s.frame == 3 || s.frame == 4);
        EXPECT_EQ(s.spaceUp, s.frame == 5);
        // The lifted touch is still listed in frame 6, as Ended, so there are two frames with one
        // touch.
        EXPECT_EQ(s.touches, s.frame == 5 || s.frame == 6 ? 1 : 0);
        if (s.frame == 5) {
            EXPECT_EQ(s.phase, engine::TouchPhase::Began);
        }
        if (s.frame == 6) {
            EXPECT_EQ(s.phase, engine::TouchPhase::Ended);
        }
        // Acceleration is a level, not an event: once set, it keeps its value in later frames.
        EXPECT_FLOAT_EQ(s.accelerationX, s.frame >= 4 ? 0.3f : 0.0f);
    }
    // Events leave the script as they are delivered, so nothing may be left over.
    EXPECT_EQ(script->pendingCount(), 0u);
}

TEST_F(ScriptedInputTest, EventsScheduledForAPastFrameArriveAtOnce) {
    engine().runFrames(3);
    // Frame 1 has already gone by. A late event is delivered in the next frame rather than
    // dropped.
    script->keyDown(1, engine::Key::Space);
    engine().runFrame();
    EXPECT_TRUE(probe->seen.back().spaceDown);
}

TEST(KeyTilt, LeansInAndOutAtTheDocumentedPace) {
    engine::KeyTilt tilt;
    // The lean grows linearly, so half of the lean time gives half of the full tilt.
    EXPECT_FLOAT_EQ(tilt.update(engine::KeyTilt::kLeanSeconds / 2, false, true), engine::KeyTilt::kFullTilt / 2);
    EXPECT_FLOAT_EQ(tilt.update(1.0f, false, true), engine::KeyTilt::kFullTilt);  // no overshoot
    EXPECT_FLOAT_EQ(tilt.update(engine::KeyTilt::kLeanSeconds / 2, false, false), engine::KeyTilt::kFullTilt / 2);
    // Going from half tilt on one side, a full lean time covers one whole kFullTilt, through level
    // to half tilt on the other side.
    EXPECT_FLOAT_EQ(tilt.update(engine::KeyTilt::kLeanSeconds, true, false), -engine::KeyTilt::kFullTilt / 2);
    // Level is the target, approached at the usual pace and not jumped to: 0.01 s moves the value
    // by 0.02.
    EXPECT_FLOAT_EQ(tilt.update(0.01f, true, true), -engine::KeyTilt::kFullTilt / 2 + 0.02f);  // both: level
}

}  // namespace
