// Frame tasks: resumed once per frame, waits in scaled and real time, nesting and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

// Starts coroutines on a host component, runs frames, and checks how far each has come through
// counters, time marks or a log. The coroutines write to the test's local variables by reference,
// so those must live as long as the task can be resumed. The last test uses an engine of its own
// and captures the log to see an exception end a task.
class Host : public engine::Component {};

class FrameTasks : public testsupport::EngineFixture {
protected:
    // Made on first use and then reused. The pointer is not reset when the object is destroyed, so
    // don't call this after a frame has freed it.
    Host& host() {
        if (!host_) host_ = &engine().createObject("host").addComponent<Host>();
        return *host_;
    }
    Host* host_ = nullptr;
};

// Never returns, so only a stop or the end of its owner finishes it.
engine::Task countFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::nextFrame();
    }
}

TEST_F(FrameTasks, RunAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int counter = 0;
    host().startTask(countFrames(counter));
    EXPECT_EQ(counter, 1);
    engine().runFrames(3);
    EXPECT_EQ(counter, 4);
}

engine::Task waitBoth(std::vector<double>& marks, engine::Engine& e) {
    co_await engine::waitSeconds(0.1);
    marks.push_back(e.time().unscaledTime);
    co_await engine::waitRealSeconds(0.1);
    marks.push_back(e.time().unscaledTime);
}

TEST_F(FrameTasks, ScaledWaitsStopWhilePausedAndRealWaitsDoNot) {
    std::vector<double> marks;
    engine().setTimeScale(0.5f);
    host().startTask(waitBoth(marks, engine()));
    // Each 0.02 s frame adds 0.01 s of scaled time, so the first wait takes 10 frames (0.2 s real)
    // and the second 5 more (0.3 s). Thirty frames leave room to spare.
    engine().runFrames(30);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], 0.2, 1e-9);  // 0.1 scaled seconds at half speed
    EXPECT_NEAR(marks[1], 0.3, 1e-9);  // then 0.1 real seconds

    marks.clear();
    engine().setTimeScale(0.0f);
    host().startTask(waitBoth(marks, engine()));
    engine().runFrames(50);
    EXPECT_TRUE(marks.empty());  // paused: the scaled wait never ends
}

engine::Task child(std::vector<int>& log) {
    log.push_back(1);
    co_await engine::nextFrame();
    log.push_back(2);
}

engine::Task parent(std::vector<int>& log, bool& flag) {
    co_await child(log);
    log.push_back(3);
    co_await engine::waitUntil([&flag] { return flag; });
    log.push_back(4);
}

TEST_F(FrameTasks, NestedTasksAndConditionWaits) {
    std::vector<int> log;
    bool flag = false;
    auto handle = host().startTask(parent(log, flag));
    EXPECT_EQ(log, (std::vector<int>{1}));
    engine().runFrame();
    // The parent goes on in the same frame in which the child ends, without losing a frame.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    engine().runFrames(3);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    engine().runFrame();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(host().isTaskRunning(handle));
}

TEST_F(FrameTasks, StopByHandleAndWithTheOwner) {
    int a = 0;
    int b = 0;
    auto handleA = host().startTask(countFrames(a));
    host().startTask(countFrames(b));
    engine().runFrame();
    host().stopTask(handleA);
    engine().runFrames(2);
    // One count at the start and one in the first frame, then stopped; the other task goes on to 1
    // + 1 + 2 = 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host().object().destroy();
    engine().runFrames(2);
    EXPECT_EQ(b, 4);
    // Goes through the engine because the host is already freed.
    engine().stopTask(handleA);  // a stale handle is harmless
}

// Waits a frame first, so the exception comes out of a resume inside runFrame and not out of
// startTask.
engine::Task failing() {
    co_await engine::nextFrame();
    throw std::runtime_error("boom");
}

TEST(FrameTaskErrors, AnExceptionEndsTheTaskAndIsLogged) {
    engine::Engine e;  // exceptions are logged, not rethrown
    std::vector<std::string> lines;
    engine::Log::setCapture([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    auto& host = e.createObject("host").addComponent<Host>();
    auto handle = host.startTask(failing());
    e.runFrames(2);
    // Removed before the assertions, because a failed ASSERT returns early and the capture would
    // keep a reference to the dead lines vector.
    engine::Log::setCapture(nullptr);
    EXPECT_FALSE(host.isTaskRunning(handle));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

}  // namespace
