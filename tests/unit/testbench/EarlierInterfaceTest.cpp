// The earlier race interface's texts, the debug overlay's frame rate and the test scenes' start
// positions.
#include <gtest/gtest.h>

#include "core/CountdownHandler.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "testbench/TestEnvironmentManagement.h"
#include "testbench/UI_Controller_Debug.h"
#include "testbench/UI_Controller_Main.h"

namespace {

// Checks display strings and parsed positions by calling the bench classes directly, without
// running frames. The countdown and speed texts are static functions of their input, while the
// frame-rate text carries state from call to call and so needs its calls in order. Start positions
// are read from the names of an object's children.
class EarlierInterfaceTest : public testsupport::EngineFixture {};

TEST_F(EarlierInterfaceTest, CountdownShowsOneInItsLastSecondAndNothingOnceOver) {
    EXPECT_EQ(UI_Controller_Main::CountdownText(nullptr), "");
    const int64_t now = engine::Clock::Now();
    const struct {
        // The text is the whole seconds left plus one: 2999 ms gives 2 + 1 = "3", and 0 ms still
        // gives "1". From -1 ms on it is empty.
        int64_t left_ms;
        const char* text;
    } cases[] = {{3999, "4"}, {3000, "4"}, {2999, "3"}, {999, "1"}, {1, "1"}, {0, "1"}, {-1, ""}, {-1500, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left_ms);
        CountdownHandler countdown = CountdownHandler::GenerateRunningCountdown(now + c.left_ms);
        EXPECT_EQ(UI_Controller_Main::CountdownText(&countdown), c.text);
    }
    CountdownHandler ended = CountdownHandler::GenerateRunningCountdown(now - 10);
    // The loop above reads expired countdowns without this call; here the state is updated first,
    // and the text must be empty that way too.
    ended.CheckState();
    EXPECT_EQ(UI_Controller_Main::CountdownText(&ended), "");
}

TEST_F(EarlierInterfaceTest, SpeedIsShownOnTheInterfaceScaleRoundedHalfToEven) {
    EXPECT_EQ(UI_Controller_Main::SpeedText(0.0f), "0 km/h");
    // 10 becoming 46.8 means a factor of 4.68 on the speed; the sign is kept, so -46.8 reads -47.
    EXPECT_EQ(UI_Controller_Main::SpeedText(10.0f), "47 km/h");  // 46.8
    EXPECT_EQ(UI_Controller_Main::SpeedText(-10.0f), "-47 km/h");
}

TEST_F(EarlierInterfaceTest, AFrameOfNoTimeKeepsTheLastFrameRate) {
    auto& overlay = engine().createObject("UIDebug").addComponent<UI_Controller_Debug>();
    overlay.lastFPS = 60.0f;
    // The mean fits nine parts old rate to one part new: 0.9 * 60 + 0.1 * 50 = 59. A frame of no
    // time must not blend again, or the next mean would be 58.1 and read 58.
    EXPECT_EQ(overlay.FpsText(0.02f), "Mean: 59 Current: 50");
    EXPECT_EQ(overlay.FpsText(0.0f), "Mean: 59 Current: 50");
    EXPECT_EQ(overlay.FpsText(-1.0f), "Mean: 59 Current: 50");
}

TEST_F(EarlierInterfaceTest, StartPositionsWithoutAUsableIndexAreSkipped) {
    auto& starts = engine().createObject("StartPositions");
    const struct {
        // Unusable children sit at x = 9, so one that slipped through would show. Six children
        // give six slots, 0 to 5, which puts index 7 out of range; slots nobody claims stay at
        // zero.
        const char* name;
        float x;
    } children[] = {{"StartPosition_1", 1.0f}, {"StartPosition_x", 9.0f}, {"StartPosition_", 9.0f},
                    {"StartPosition_7", 9.0f}, {"Marker", 9.0f}, {"StartPosition_0", 5.0f}};
    for (const auto& c : children) engine().createObject(c.name, &starts).transform().setPosition({c.x, 0, 0});
    const auto positions = TestEnvironmentManagement::StartPositions(&starts);
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_EQ(positions[0].x, 5.0f);
    EXPECT_EQ(positions[1].x, 1.0f);
    for (size_t i = 2; i < positions.size(); ++i) EXPECT_EQ(positions[i].x, 0.0f) << i;
    EXPECT_TRUE(TestEnvironmentManagement::StartPositions(nullptr).empty());
}

}  // namespace
