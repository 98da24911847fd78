// A headless engine with the agent runtime, and a probe agent that records what it is asked to do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ml/Agent.h"
#include "engine/ml/AgentRuntime.h"
#include "support/EngineFixture.h"

namespace mltest {

using Trace = std::vector<std::string>;

class ProbeAgent : public engine::Agent {
public:
    ProbeAgent(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}

    std::vector<float> observations = std::vector<float>(8, 0.0f);
    std::function<void(ProbeAgent&, const engine::ActionBuffers&)> onAction;
    std::function<void(engine::ActionBuffers&)> heuristicActions;
    std::vector<int64_t> decisionSteps;  // 1-based fixed step of each action call
    std::vector<std::vector<int>> discreteSeen;
    int episodesBegun = 0;
    int heuristicCalls = 0;

    void collectObservations(engine::VectorSensor& sensor) override {
        trace_.push_back(name_ + ".obs");
        sensor.addObservation(std::span<const float>(observations));
    }
    void onActionReceived(const engine::ActionBuffers& actions) override {
        trace_.push_back(name_ + ".act");
        decisionSteps.push_back(engine().time().fixedStepCount + 1);
        discreteSeen.push_back(actions.discrete);
        if (onAction) onAction(*this, actions);
    }
    void heuristic(engine::ActionBuffers& out) override {
        ++heuristicCalls;
        if (heuristicActions) heuristicActions(out);
    }
    void onEpisodeBegin() override {
        trace_.push_back(name_ + ".begin");
        ++episodesBegun;
    }

private:
    Trace& trace_;
    std::string name_;
};

class AgentFixture : public testsupport::EngineFixture {
protected:
    AgentFixture() { engine().addSystem(runtime); }
    // Agents record into the fixture's trace, which must outlive the engine's own teardown.
    void TearDown() override { engine_.reset(); }

    ProbeAgent& makeAgent(const std::string& name, int decisionPeriod = 1) {
        auto& agent = engine().createObject(name).addComponent<ProbeAgent>(trace, name);
        agent.setDecisionPeriod(decisionPeriod);
        return agent;
    }
    void steps(int count) { engine().runFrames(count); }

    engine::AgentRuntime runtime;
    Trace trace;
};

}  // namespace mltest
