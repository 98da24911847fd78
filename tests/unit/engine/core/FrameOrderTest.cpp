// The frame's order of calls: fixed steps before frames, late calls after every frame call,
// tasks resumed once per frame, and no steps while the time scale is 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

using Trace = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Trace& trace, std::string name, engine::FixedStepOrder order = engine::FixedStepOrder::Others)
        : trace_(trace), name_(std::move(name)), order_(order) {}
    engine::FixedStepOrder fixedStepOrder() const override { return order_; }
    void onCreate() override { trace_.push_back(name_ + ".create"); }
    void onStart() override { trace_.push_back(name_ + ".start"); }
    void onFixedStep() override { trace_.push_back(name_ + ".step"); }
    void onFrame() override { trace_.push_back(name_ + ".frame"); }
    void onLateFrame() override { trace_.push_back(name_ + ".late"); }
    void onDestroy() override { trace_.push_back(name_ + ".destroy"); }

private:
    Trace& trace_;
    std::string name_;
    engine::FixedStepOrder order_;
};

class FrameOrder : public testsupport::EngineFixture {
protected:
    // Components record into the fixture's trace, which must outlive the engine's own teardown.
    void TearDown() override { engine_.reset(); }
    Trace trace;
};

TEST_F(FrameOrder, StepsRunBeforeFramesAndLateCallsAfterAllFrames) {
    engine().createObject("a").addComponent<Recorder>(trace, "a");
    engine().createObject("b").addComponent<Recorder>(trace, "b");
    engine().runFrame();  // one frame of 0.02 s runs exactly one step
    EXPECT_EQ(trace, (Trace{"a.create", "b.create", "a.start", "b.start", "a.step", "b.step", "a.frame", "b.frame",
                            "a.late", "b.late"}));
}

TEST_F(FrameOrder, FixedStepsFollowTheComponentOrderGroups) {
    engine().createObject("other").addComponent<Recorder>(trace, "other", engine::FixedStepOrder::Others);
    engine().createObject("rocket").addComponent<Recorder>(trace, "rocket", engine::FixedStepOrder::Rockets);
    engine().createObject("car").addComponent<Recorder>(trace, "car", engine::FixedStepOrder::Cars);
    engine().createObject("agent").addComponent<Recorder>(trace, "agent", engine::FixedStepOrder::Agents);
    engine().runFrame();
    Trace steps;
    for (const auto& line : trace)
        if (line.ends_with(".step")) steps.push_back(line);
    EXPECT_EQ(steps, (Trace{"agent.step", "car.step", "rocket.step", "other.step"}));
}

// Each order keeps its own list of components; after destroys close the gaps in the engine's
// table, every survivor still steps once, in its group, in creation order.
TEST_F(FrameOrder, FixedStepsKeepTheirGroupsAndOrderAfterManyDestroys) {
    const engine::FixedStepOrder orders[] = {engine::FixedStepOrder::Others, engine::FixedStepOrder::Cars,
                                             engine::FixedStepOrder::Agents, engine::FixedStepOrder::Rockets};
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(&engine().createObject("o"));
        objects.back()->addComponent<Recorder>(trace, std::to_string(i), orders[i % 4]);
    }
    for (int i = 0; i < 200; i += 3) objects[static_cast<size_t>(i)]->destroy();
    engine().runFrame();  // the destroyed go at its end
    trace.clear();
    engine().runFrame();
    Trace steps;
    for (const auto& line : trace)
        if (line.ends_with(".step")) steps.push_back(line);
    Trace expected;
    for (int group : {2, 1, 3, 0})  // agents, cars, rockets, others: the places of those orders above
        for (int i = 0; i < 200; ++i)
            if (i % 3 != 0 && i % 4 == group) expected.push_back(std::to_string(i) + ".step");
    EXPECT_EQ(steps, expected);
}

TEST_F(FrameOrder, StepCountFollowsScaledTimeAndTimeScaleZeroRunsNone) {
    struct Case {
        float timeScale;
        double frameSeconds;
        int frames;
        int64_t expectedSteps;
    };
    const std::vector<Case> cases = {
        {1.0f, 0.02, 10, 10},   // one step per headless frame
        {1.0f, 1.0 / 60, 6, 5},  // 60 fps: 0.1 s is 5 steps
        {0.5f, 0.02, 10, 5},    // half speed
        {0.0f, 0.02, 10, 0},    // paused
        {1.0f, 1.0, 1, 8},      // a stall is clamped to the accumulator limit
    };
    for (const auto& c : cases) {
        engine::Engine local;
        local.setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) local.runFrame(c.frameSeconds);
        EXPECT_EQ(local.time().fixedStepCount, c.expectedSteps)
            << "scale " << c.timeScale << ", frame " << c.frameSeconds << " s x " << c.frames;
        EXPECT_EQ(local.time().frameCount, c.frames);
    }
}

TEST_F(FrameOrder, ComponentCreatedDuringAFrameStartsBeforeItsFirstFrame) {
    struct Spawner : engine::Component {
        Trace& trace;
        explicit Spawner(Trace& t) : trace(t) {}
        void onFrame() override {
            if (engine().time().frameCount == 0) engine().createObject("late").addComponent<Recorder>(trace, "n");
        }
    };
    engine().createObject("spawner").addComponent<Spawner>(trace);
    engine().runFrame();
    EXPECT_EQ(trace, (Trace{"n.create"}));  // created now, but no frame call in the frame it was made
    trace.clear();
    engine().runFrame();
    EXPECT_EQ(trace, (Trace{"n.start", "n.step", "n.frame", "n.late"}));
}

TEST_F(FrameOrder, InactiveObjectsAndDisabledComponentsGetNoCalls) {
    auto& parent = engine().createObject("parent");
    auto& child = engine().createObject("child", &parent);
    child.addComponent<Recorder>(trace, "c");
    auto& disabled = engine().createObject("d").addComponent<Recorder>(trace, "d");
    disabled.setEnabled(false);
    parent.setActive(false);
    trace.clear();
    engine().runFrame();
    EXPECT_TRUE(trace.empty());
    parent.setActive(true);
    engine().runFrame();
    EXPECT_EQ(trace, (Trace{"c.start", "c.step", "c.frame", "c.late"}));
}

TEST_F(FrameOrder, DestroyIsDeferredToTheEndOfTheFrameAndIdempotent) {
    auto& victim = engine().createObject("victim");
    victim.addComponent<Recorder>(trace, "v");
    engine().createObject("child", &victim).addComponent<Recorder>(trace, "vc");
    struct Killer : engine::Component {
        engine::SceneObject* target;
        Trace& trace;
        Killer(engine::SceneObject* t, Trace& tr) : target(t), trace(tr) {}
        void onFrame() override {
            target->destroy();
            target->destroy();
            trace.push_back("killed");
        }
    };
    engine().createObject("killer").addComponent<Killer>(&victim, trace);
    const engine::ObjectRef ref = victim.ref();
    engine().runFrame();
    // The victim's frame call came before the killer's; after the kill it gets no late call, and
    // onDestroy runs once for each component at the end of the frame.
    EXPECT_EQ(trace, (Trace{"v.create", "vc.create", "v.start", "vc.start", "v.step", "vc.step", "v.frame", "vc.frame",
                            "killed", "v.destroy", "vc.destroy"}));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine().find("victim"), nullptr);
    EXPECT_EQ(engine().find("child"), nullptr);
}

TEST_F(FrameOrder, StaleReferencesResolveToNullEvenWhenTheSlotIsReused) {
    auto& first = engine().createObject("first");
    auto& component = first.addComponent<Recorder>(trace, "x");
    const engine::ObjectRef ref = first.ref();
    engine::ComponentRef<Recorder> componentRef(&component);
    first.destroy();
    engine().runFrame();
    auto& second = engine().createObject("second");
    EXPECT_EQ(second.ref().slot, ref.slot);  // the slot is reused ...
    EXPECT_EQ(ref.get(), nullptr);            // ... but the old generation no longer resolves
    EXPECT_EQ(componentRef.get(), nullptr);
}

TEST_F(FrameOrder, TimersFireOnTheMainThreadInExpiryOrder) {
    engine().after(0.05, [&] { trace.push_back("late"); });
    engine().after(0.01, [&] { trace.push_back("early"); });
    const auto cancelled = engine().after(0.02, [&] { trace.push_back("cancelled"); });
    engine().timers().cancel(cancelled);
    engine().runFrame();
    EXPECT_EQ(trace, (Trace{"early"}));
    engine().runFrames(3);
    EXPECT_EQ(trace, (Trace{"early", "late"}));
}

}  // namespace
