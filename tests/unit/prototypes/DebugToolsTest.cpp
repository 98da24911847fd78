// The prototypes' small debug tools: the remap, the radar ray's colour and placement, the debug
// queue switched off, and the debug text log that writes only what is new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DebugDraw.h"
#include "engine/storage/DataFolder.h"
#include "prototypes/CalculateAngle.h"
#include "prototypes/DebugHelper.h"
#include "prototypes/Math.h"
#include "support/EngineFixture.h"

namespace {

// Pure functions such as the remap, the ray colour and the angle are checked directly against
// worked values. The drawing tests read back the lines and texts queued in DebugDraw, and the log
// tests advance game time frame by frame and read the file on disk. Queue and log both keep static
// state that outlives a test, so their fixtures reset it on the way in and out.
void expectColour(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << i;
}

TEST(DebugTools, RemapIsNotClampedToItsTargetRange) {
    // The target range runs backwards and the input lies outside the source: 15 is 1.5 of the way
    // from 0 to 10, and 1 + 1.5 * (0 - 1) gives -0.5.
    EXPECT_FLOAT_EQ(Math::Remap(15.0f, 0.0f, 10.0f, 1.0f, 0.0f), -0.5f);
    EXPECT_FLOAT_EQ(Math::Remap(5.0f, 0.0f, 10.0f, 1.0f, 0.0f), 0.5f);
}

TEST(DebugTools, RayHueRunsFromBlueToRedAndClampsTheAversion) {
    expectColour(DebugHelper::RayColour(0.0f), engine::DebugDraw::hsv(0.66f));
    expectColour(DebugHelper::RayColour(1.0f), engine::DebugDraw::hsv(0.99f));
    // An aversion of 7 counts as 1 and one of -3 as 0, so the hue stays between 0.66 and 0.99.
    expectColour(DebugHelper::RayColour(7.0f), engine::DebugDraw::hsv(0.99f));
    expectColour(DebugHelper::RayColour(-3.0f), engine::DebugDraw::hsv(0.66f));
    expectColour(engine::DebugDraw::hsv(0.0f), {1, 0, 0, 1});
    expectColour(engine::DebugDraw::hsv(2.0f / 3.0f), {0, 0, 1, 1});
    expectColour(engine::DebugDraw::hsv(1.0f / 3.0f, 1.0f, 0.5f), {0, 0.5f, 0, 1});
}

class DebugDrawQueue : public testsupport::EngineFixture {
protected:
    DebugDrawQueue() { engine::DebugDraw::clear(); }
    ~DebugDrawQueue() override {
        // One test switches drawing off. Restoring it here works even when an assertion ends that
        // test early.
        engine::DebugDraw::setEnabled(true);
        engine::DebugDraw::clear();
    }
};

TEST_F(DebugDrawQueue, RadarRayStartsAboveTheNoseAndStaysLevel) {
    auto& car = engine().createObject("Car");
    car.transform().setPositionAndRotation({10, 1, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    car.transform().setLocalScale(glm::vec3(2.0f));
    // The ray points 90 degrees to the right with aversion 0, which gives the blue end of the
    // hues, and is 50 long before the car's scale of 2 applies.
    DebugHelper::drawRayDebug2(car.transform(), 90.0f, 0.0f, 50.0f);
    ASSERT_EQ(engine::DebugDraw::lines().size(), 1u);
    const auto& line = engine::DebugDraw::lines()[0];
    // Forward is +x after the turn, scaled by 2; lifted by 2 m.
    EXPECT_NEAR(line.from.x, 12.0f, 1e-4f);
    EXPECT_NEAR(line.from.y, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(line.to.y, line.from.y);
    // 90 degrees right of +x is -z; the scale lengthens the ray as the world matrix does.
    EXPECT_NEAR(line.to.z - line.from.z, -100.0f, 1e-3f);
    expectColour(line.colour, engine::DebugDraw::hsv(0.66f));
}

TEST_F(DebugDrawQueue, SwitchedOffNothingIsQueued) {
    engine::DebugDraw::setEnabled(false);
    engine::DebugDraw::line({0, 0, 0}, {1, 0, 0});
    engine::DebugDraw::wireSphere({0, 0, 0}, 1.0f);
    engine::DebugDraw::text("x", {0, 0});
    // The angle calculation is included because it must not leave debug output in the queue either
    // while drawing is off.
    CalculateAngle::CalculateNormalizedAngeleToCheckpoint({0, 0, 0}, {1, 0, 1}, {0, 0, 1});
    EXPECT_TRUE(engine::DebugDraw::lines().empty());
    EXPECT_TRUE(engine::DebugDraw::texts().empty());
    engine::DebugDraw::setEnabled(true);
    // Queuing works again after switching back on, so the empty lists above come from the switch
    // and not from calls that draw nothing.
    engine::DebugDraw::wireSphere({0, 0, 0}, 1.0f, glm::vec4(1), 0.0f, 8);
    EXPECT_EQ(engine::DebugDraw::lines().size(), 24u) << "three circles of eight segments";
}

TEST(DebugTools, CalculateAngleIsSignedAboutUpAndIgnoresHeight) {
    // With the heights 5 and -3 set to 0, the directions are (1, 0, 1) and (0, 0, 1), 45 degrees
    // apart. Counting the heights would give an obtuse angle. A target on the +x side is positive,
    // one on the -x side negative.
    EXPECT_NEAR(CalculateAngle::CalculateNormalizedAngeleToCheckpoint({0, 0, 0}, {1, 5, 1}, {0, -3, 1}), 45.0f, 1e-3f);
    EXPECT_NEAR(CalculateAngle::CalculateNormalizedAngeleToCheckpoint({0, 0, 0}, {-1, 0, 1}, {0, 0, 1}), -45.0f, 1e-3f);
}

class DebugHelperLog : public testsupport::EngineFixture {
protected:
    DebugHelperLog() {
        folder_ = std::filesystem::temp_directory_path() / ("tiltrally-debuglog-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::storage::DataFolder::setOverride(folder_);
        // The helper's buffer and write timer are static, so text left by an earlier test would
        // otherwise end up in this folder's file.
        DebugHelper::Reset();
    }
    ~DebugHelperLog() override {
        DebugHelper::Reset();
        engine::storage::DataFolder::clearOverride();
        std::filesystem::remove_all(folder_);
    }
    std::string file() const {
        // Binary mode keeps line ends as written. A file that does not exist reads as an empty
        // string.
        std::ifstream in(folder_ / DebugHelper::kLogFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path folder_;
};

TEST_F(DebugHelperLog, WritesOnlyTheNewTextAtMostEveryFiveSeconds) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / DebugHelper::kLogFileName) << "from an earlier run";
    DebugHelper::AppendText("a");
    engine().runFrames(100);  // 2 s of game time
    DebugHelper::AppendText("b");
    EXPECT_EQ(file(), "from an earlier run") << "nothing written before 5 s";
    // With 0.02 s a frame this brings the clock to 6 s. The append of "c" then triggers the write
    // and is itself part of it, each text preceded by a newline.
    engine().runFrames(200);  // past 5 s
    DebugHelper::AppendText("c");
    EXPECT_EQ(file(), "\na\nb\nc") << "the first write of a run replaces the file";
    // The buffer is emptied by the write, which is why "a" to "c" do not appear again when "d" is
    // appended.
    EXPECT_TRUE(DebugHelper::BufferedText().empty());
    engine().runFrames(300);
    DebugHelper::AppendText("d");
    EXPECT_EQ(file(), "\na\nb\nc\nd") << "later writes append only what is new";
}

}  // namespace
