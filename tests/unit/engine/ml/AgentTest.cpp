// The agent runtime: decision cadence and order within the step, one observation and one action
// call per request, who acts (model, trainer, heuristic), rewards and episode accounting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "AgentTestSupport.h"
#include "PolicyTestSupport.h"
#include "engine/ml/StatsRecorder.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using mltest::ProbeAgent;
using mltest::Trace;

// Runs agents through fixed engine steps and checks when they decide, who picks their actions and
// how rewards add up to episodes. Tests typically create ProbeAgents, set parameters or callbacks,
// advance with steps() and then read counters, the shared trace and the runtime's statistics.
// Within a step the expected order is component steps, then observation and action for each agent
// that is due, then physics. Asking for a decision or an episode end sets a request that is served
// once, so repeated asking is harmless.
class AgentRuntimeTest : public mltest::AgentFixture {};

TEST_F(AgentRuntimeTest, DecisionCadenceCountsFixedStepsFromTheAgentsFirst) {
    struct Case {
        int period;
        std::vector<int64_t> steps;
    };
    // The agent's first step counts as 1, so a period of 5 first decides at step 5, not at once.
    const std::vector<Case> cases = {
        {5, {5, 10, 15, 20}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {0, {}},  // never decides, and never divides by its period
    };
    std::vector<ProbeAgent*> agents;
    for (const Case& c : cases) agents.push_back(&makeAgent("every" + std::to_string(c.period), c.period));
    steps(20);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(agents[i]->decisionSteps, cases[i].steps) << cases[i].period;

    // An agent made later counts from its own first step.
    ProbeAgent& late = makeAgent("late", 5);
    // This agent is made after step 20, so its first step is 21, its fifth 25 and its tenth 30.
    steps(10);
    EXPECT_EQ(late.decisionSteps, (std::vector<int64_t>{25, 30}));
}

TEST_F(AgentRuntimeTest, EachRequestIsOneObservationCallThenOneActionCall) {
    // An agent that asks for itself, as the race agent does from its own step, three times at step 2.
    struct Asker : engine::Component {
        ProbeAgent* agent = nullptr;
        void onFixedStep() override {
            // fixedStepCount still holds the number of finished steps while a step runs, so the
            // current step is one more.
            if (engine().time().fixedStepCount + 1 == 2)
                for (int i = 0; i < 3; ++i) agent->requestDecision();
        }
    };
    // With period 0 the agent never decides by itself, so any decision comes from the Asker.
    ProbeAgent& agent = makeAgent("a", 0);
    agent.object().addComponent<Asker>().agent = &agent;
    steps(4);
    // Three requests in one step merge into a single decision, and serving it clears the request.
    // The episode begins only once.
    EXPECT_EQ(trace, (Trace{"a.begin", "a.obs", "a.act"}));
    EXPECT_EQ(agent.decisionSteps, (std::vector<int64_t>{2}));
    EXPECT_EQ(agent.decisionCount(), 1);
    EXPECT_FALSE(agent.decisionRequested());
}

TEST_F(AgentRuntimeTest, DecisionsComeAfterEveryComponentStepBeforePhysicsInCreationOrder) {
    // A car steps in its group after the agents; the decision must still see this step's car.
    struct Car : engine::Component {
        int steps = 0;
        engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
        void onFixedStep() override { ++steps; }
    };
    struct Physics : engine::EngineSystem {
        engine::AgentRuntime* runtime = nullptr;
        std::vector<int64_t> decisionsAtStep;
        // Samples the count of served decisions when physics starts. With two agents deciding each
        // step, 2, 4, 6 shows that both were done before physics ran.
        void onPhysicsStep(engine::Engine&, float) override { decisionsAtStep.push_back(runtime->decisionsServed()); }
    } physics;
    physics.runtime = &runtime;
    engine().addSystem(physics);

    ProbeAgent& first = makeAgent("first");
    makeAgent("second");
    Car& car = engine().createObject("car").addComponent<Car>();
    std::vector<float> carStepsSeen;
    // The agent was created before the car, yet its first decision must already see one car step.
    // That holds only if decisions wait until all component steps are done.
    first.onAction = [&](ProbeAgent&, const engine::ActionBuffers&) { carStepsSeen.push_back(car.steps); };
    steps(3);
    // The system is a local of this test while the engine belongs to the fixture, so it has to be
    // taken out before the function returns.
    engine().removeSystem(physics);

    EXPECT_EQ(carStepsSeen, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(physics.decisionsAtStep, (std::vector<int64_t>{2, 4, 6}));
    Trace acts;
    // The trace also holds begin and observation lines; the actions alone show that the creation
    // order repeats in each step.
    for (const auto& line : trace)
        if (line.ends_with(".act")) acts.push_back(line);
    EXPECT_EQ(acts, (Trace{"first.act", "second.act", "first.act", "second.act", "first.act", "second.act"}));
}

TEST_F(AgentRuntimeTest, TheModelTheTrainerOrTheHeuristicActsByBehaviourType) {
    using engine::BehaviourType;
    // The eight numbers are the scores of branches sized 3, 3 and 2 in a row, and the highest in
    // each branch wins: {0, 0, 1}, {2, 0, 0}, {0, 3} give 2, 0, 1. The trainer's numbers give 0,
    // 2, 0.
    auto model = std::make_shared<engine::PolicyModel>(mltest::opponentShapedPolicy({0, 0, 1, 2, 0, 0, 0, 3}));
    auto trainer = std::make_shared<engine::PolicyModel>(mltest::opponentShapedPolicy({5, 0, 0, 0, 0, 5, 5, 0}));
    // The three answers differ from one another, so the actions seen tell who acted.
    const std::vector<int> byModel{2, 0, 1}, byTrainer{0, 2, 0}, byHeuristic{1, 1, 0};
    struct Case {
        const char* what;
        BehaviourType type;
        bool withModel;
        bool withTrainer;
        std::vector<int> expected;
    };
    // A trainer outranks the model only under Default. The two explicit types ignore it, and
    // inference without a model falls back to the heuristic.
    const std::vector<Case> cases = {
        {"default, no model", BehaviourType::Default, false, false, byHeuristic},
        {"default with a model", BehaviourType::Default, true, false, byModel},
        {"default with model and trainer", BehaviourType::Default, true, true, byTrainer},
        {"heuristic only", BehaviourType::HeuristicOnly, true, true, byHeuristic},
        {"inference only", BehaviourType::InferenceOnly, true, true, byModel},
        {"inference only, no model", BehaviourType::InferenceOnly, false, false, byHeuristic},
    };
    // Capture starts before the agents step, so the error count at the end covers the whole run.
    storage_test::LogCapture log;
    std::vector<ProbeAgent*> agents;
    for (const Case& c : cases) {
        ProbeAgent& agent = makeAgent(c.what);
        agent.heuristicActions = [](engine::ActionBuffers& out) { out.discrete = {1, 1, 0}; };
        engine::BehaviourParameters& params = agent.behaviourParameters();
        params.setActionShape({{3, 3, 2}, 0});
        // The trainer is found by behaviour name. Sharing one name among the rows with a trainer
        // keeps it away from the others.
        params.setBehaviourName(c.withTrainer ? "Trained" : c.what);
        if (c.withModel) agent.setModel(params.behaviourName(), model);
        params.setBehaviourType(c.type);
        agents.push_back(&agent);
    }
    // The trainer arrives after the agents and their models are set up, and must still take effect
    // from the first step.
    runtime.setTrainerPolicy("Trained", trainer);
    steps(3);
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(agents[i]->discreteSeen.size(), 3u) << cases[i].what;
        EXPECT_EQ(agents[i]->discreteSeen.back(), cases[i].expected) << cases[i].what;
        // The heuristic must run at each of the three decisions when it acts, and not at all when
        // a policy does.
        EXPECT_EQ(agents[i]->heuristicCalls, cases[i].expected == byHeuristic ? 3 : 0) << cases[i].what;
    }
    // Inference without a model is a fault worth one error, not one per decision.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is inference only but has no model"));
}

TEST_F(AgentRuntimeTest, ModelsMustFitTheBehaviour) {
    ProbeAgent& agent = makeAgent("a");
    auto opponent = std::make_shared<engine::PolicyModel>(mltest::opponentShapedPolicy(std::vector<float>(8, 0.0f)));
    // A behaviour whose actions were never set takes the model's.
    agent.setModel("AgentV8", opponent);
    EXPECT_EQ(agent.behaviourParameters().actionShape(), (engine::ActionShape{{3, 3, 2}, 0}));
    EXPECT_EQ(agent.behaviourParameters().behaviourName(), "AgentV8");
    // Another shape of actions is refused, naming both.
    auto tiny = std::make_shared<engine::PolicyModel>(mltest::tinyPolicy());
    try {
        agent.setModel("AgentV8", tiny);
        ADD_FAILURE() << "a model with other branches was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("discrete [3], continuous 1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("discrete [3, 3, 2], continuous 0"), std::string::npos) << e.what();
    }
    // The refused model must leave the earlier one in place, so the fit has to be checked before
    // anything is replaced.
    EXPECT_EQ(agent.behaviourParameters().model(), opponent);
    // The check works in the other direction as well: with a model set, the action shape cannot
    // change to one the model does not produce.
    EXPECT_THROW(agent.behaviourParameters().setActionShape({{3, 3}, 0}), std::invalid_argument);
}

TEST_F(AgentRuntimeTest, ObservationsThatDoNotFitAreReportedNotFedToTheModel) {
    storage_test::LogCapture log;
    auto model = std::make_shared<engine::PolicyModel>(mltest::opponentShapedPolicy({0, 0, 1, 2, 0, 0, 0, 3}));
    // Seven observations for an eight-input model, nothing declared: the heuristic acts, one error.
    ProbeAgent& loose = makeAgent("loose");
    loose.observations.resize(7);
    loose.setModel("AgentV8", model);
    // Seven for a behaviour that declares eight: padded with 0, one warning, and the model acts.
    ProbeAgent& declared = makeAgent("declared");
    declared.observations.resize(7);
    declared.setModel("AgentV8", model);
    // The declared size is what separates this agent from the one above: the same seven values are
    // now padded instead of being refused.
    declared.behaviourParameters().setVectorObservationSize(8);
    // A NaN observation becomes 0, with one warning.
    ProbeAgent& nan = makeAgent("nan");
    nan.observations[3] = std::numeric_limits<float>::quiet_NaN();
    nan.setModel("AgentV8", model);
    steps(3);

    // The mismatch is found at each of the three decisions, so the heuristic acts each time,
    // although the error is logged once.
    EXPECT_EQ(loose.heuristicCalls, 3);
    EXPECT_EQ(declared.heuristicCalls, 0);
    // 2, 0, 1 is the model's own choice, so it did act on the padded observations.
    EXPECT_EQ(declared.discreteSeen.back(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(nan.discreteSeen.back(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "takes 8 observations"));
    // One warning comes from the padded agent and one from the NaN agent; three steps do not
    // multiply them.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
}

TEST_F(AgentRuntimeTest, HeuristicActionsAreKeptInsideTheBranches) {
    storage_test::LogCapture log;
    ProbeAgent& agent = makeAgent("a");
    agent.behaviourParameters().setActionShape({{3, 3, 2}, 1});
    // The heuristic fills the buffers freely, so its output has to be fitted to the declared shape
    // before the agent receives it.
    agent.heuristicActions = [](engine::ActionBuffers& out) {
        out.discrete = {5, -1, 1, 7};  // one branch too many, two out of range
        out.continuous = {3.0f};
    };
    steps(2);
    // 5 is held to 2, the last choice of a branch of 3, and -1 to 0. The 1 is already the last
    // choice of the branch of 2, and the fourth value is dropped.
    EXPECT_EQ(agent.discreteSeen.back(), (std::vector<int>{2, 0, 1}));
    EXPECT_FLOAT_EQ(agent.lastActions().continuous.at(0), 1.0f);
    // One warning covers all the faults of both steps.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST_F(AgentRuntimeTest, EpisodeEndsOnceHoweverOftenItIsAskedAndTheNextBegins) {
    ProbeAgent& agent = makeAgent("a");
    EXPECT_EQ(agent.episodesBegun, 0);  // not at creation: at the agent's first step
    agent.onAction = [](ProbeAgent& a, const engine::ActionBuffers&) {
        a.addReward(0.25f);
        const int64_t step = a.engine().time().fixedStepCount + 1;
        if (step == 3) {
            a.addReward(1.0f);
            // Several end tests of one decision may all fire, as in the training agent.
            a.endEpisode();
            a.addReward(0.5f);
            // Asking for the end does not close the episode at once: the running total still holds
            // 3 * 0.25 + 1 + 0.5 until the callback returns.
            EXPECT_FLOAT_EQ(a.cumulativeReward(), 2.25f);
            a.endEpisode();
        }
        if (step == 6) a.endEpisode();
    };
    steps(1);
    EXPECT_EQ(trace, (Trace{"a.begin", "a.obs", "a.act"}));
    steps(2);
    // The two end requests of step 3 close one episode, and the second episode has begun by the
    // end of the same step.
    EXPECT_EQ(agent.completedEpisodes(), 1);
    EXPECT_EQ(agent.episodesBegun, 2);
    EXPECT_FLOAT_EQ(agent.lastEpisodeReward(), 2.25f);  // 0.25 at steps 1 to 3, then 1 and 0.5
    EXPECT_FLOAT_EQ(agent.cumulativeReward(), 0.0f);
    // The counters start again from 0 when the next episode begins, not at its first decision.
    EXPECT_EQ(agent.stepCount(), 0);
    steps(3);
    EXPECT_EQ(agent.completedEpisodes(), 2);
    // Steps 4 to 6 add 0.25 each; nothing is carried over from the first episode.
    EXPECT_FLOAT_EQ(agent.lastEpisodeReward(), 0.75f);

    const engine::StatsRecorder& stats = runtime.stats();
    EXPECT_EQ(stats.count(engine::AgentRuntime::kCumulativeRewardStat), 2);
    EXPECT_DOUBLE_EQ(stats.value(engine::AgentRuntime::kCumulativeRewardStat), (2.25 + 0.75) / 2);
    // Both episodes ran for three steps, 1 to 3 and 4 to 6, so the average length is 3.
    EXPECT_DOUBLE_EQ(stats.value(engine::AgentRuntime::kEpisodeLengthStat), 3.0);
}

TEST_F(AgentRuntimeTest, EpisodeEndedOutsideADecisionClosesBeforeTheNextDecision) {
    ProbeAgent& agent = makeAgent("a", 2);
    steps(1);
    agent.addReward(3.0f);
    agent.endEpisode();  // from a contact or a frame, between steps
    agent.endEpisode();
    // Between steps the request is only remembered; the episode stays open until the next step.
    EXPECT_TRUE(agent.episodeEnding());
    // Drops the begin line of the first episode, so the one found below must belong to the second.
    trace.clear();
    steps(1);
    // The new episode begins before the observation, so the decision at step 2 belongs to it. The
    // period of 2 keeps counting across the change of episode.
    EXPECT_EQ(trace, (Trace{"a.begin", "a.obs", "a.act"}));
    EXPECT_EQ(agent.completedEpisodes(), 1);
    // The reward given between the steps goes to the episode that was ending, not to the new one.
    EXPECT_FLOAT_EQ(agent.lastEpisodeReward(), 3.0f);
}

TEST_F(AgentRuntimeTest, MaxStepEndsEpisodesAndSetRewardReplacesTheStepsReward) {
    ProbeAgent& agent = makeAgent("a");
    agent.setMaxStep(4);
    agent.onAction = [](ProbeAgent& a, const engine::ActionBuffers&) {
        a.addReward(1.0f);
        // Only the reward of the current decision is replaced; what earlier decisions earned stays
        // in the total.
        a.setReward(0.5f);  // replaces the 1 of this decision
    };
    steps(12);
    EXPECT_EQ(agent.completedEpisodes(), 3);
    // Twelve steps close three episodes of four, and the fourth begins as soon as the third is
    // closed.
    EXPECT_EQ(agent.episodesBegun, 4);
    // Four decisions at 0.5 each make 2; the added 1s would have made 4.
    EXPECT_FLOAT_EQ(agent.lastEpisodeReward(), 2.0f);
}

TEST_F(AgentRuntimeTest, StatisticsAverageOverEpisodesInRecordingOrder) {
    ProbeAgent& agent = makeAgent("a");
    int episode = 0;
    agent.onAction = [&](ProbeAgent& a, const engine::ActionBuffers&) {
        // Each decision ends its episode, so counting decisions here also counts episodes.
        ++episode;
        a.statsRecorder().add("Custom/decisionCounter", episode * 2.0);
        a.statsRecorder().add("Custom/finishedLap", episode == 2 ? 1.0 : 0.0);
        a.endEpisode();
    };
    steps(4);
    const engine::StatsRecorder& stats = runtime.stats();
    EXPECT_DOUBLE_EQ(stats.value("Custom/decisionCounter"), 5.0);  // (2 + 4 + 6 + 8) / 4
    EXPECT_DOUBLE_EQ(stats.value("Custom/finishedLap"), 0.25);
    // A name that was never recorded reads as 0 and does not throw.
    EXPECT_DOUBLE_EQ(stats.value("Custom/unknown"), 0.0);
    std::vector<std::string> names;
    for (const auto& s : stats.summaries()) names.push_back(s.name);
    // Names keep the order in which they were first recorded. The custom ones come from the action
    // call, and the runtime adds its own when the episode closes afterwards.
    EXPECT_EQ(names, (std::vector<std::string>{"Custom/decisionCounter", "Custom/finishedLap",
                                               std::string(engine::AgentRuntime::kCumulativeRewardStat),
                                               std::string(engine::AgentRuntime::kEpisodeLengthStat)}));
}

TEST_F(AgentRuntimeTest, SwitchedOffOrDestroyedAgentsAreNotServed) {
    ProbeAgent& off = makeAgent("off");
    ProbeAgent& gone = makeAgent("gone");
    steps(1);
    off.setEnabled(false);
    // The reference gone must not be used after this, so what it did is read from the runtime's
    // count instead.
    gone.object().destroy();
    steps(3);
    EXPECT_EQ(off.decisionSteps, (std::vector<int64_t>{1}));
    off.setEnabled(true);
    steps(1);
    // The agent decides again in the first step after it is switched on. The steps missed in
    // between, 2 to 4, are not made up.
    EXPECT_EQ(off.decisionSteps, (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(runtime.decisionsServed(), 3);  // gone's first, off's two
}

TEST(AgentWithoutRuntime, StatisticsNeedTheRuntime) {
    engine::Engine engine;
    mltest::Trace trace;
    auto& agent = engine.createObject("a").addComponent<mltest::ProbeAgent>(trace, "a");
    // No runtime was added to this engine, so there is no recorder to return; the call must throw
    // instead of letting statistics vanish silently.
    EXPECT_THROW(agent.statsRecorder(), std::logic_error);
}

}  // namespace
