// The base of every learning agent. A derived agent adds its observations to a vector sensor,
// acts on the actions it is given, may drive itself through a heuristic, and is told when an
// episode begins. The agent runtime (AgentRuntime) serves its decision requests once per fixed
// step, after every component's step: one observation call, then one action call.
//
// Episodes: the first begins at the agent's first step. endEpisode() closes the running episode
// once, however often it is called before the runtime gets control back (after the action
// call, or at the start of the next step when called elsewhere); the next episode then begins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ml/ActionBuffers.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/ml/Mlp.h"
#include "engine/ml/VectorSensor.h"

namespace engine {

class AgentRuntime;
class StatsRecorder;

class Agent : public Component {
public:
    FixedStepOrder fixedStepOrder() const override { return FixedStepOrder::Agents; }

    // --- Callbacks for derived agents.
    virtual void collectObservations(VectorSensor& /*sensor*/) {}
    virtual void onActionReceived(const ActionBuffers& /*actions*/) {}
    // Writes the actions itself when no model drives the agent; the buffer arrives cleared to 0.
    virtual void heuristic(ActionBuffers& /*actionsOut*/) {}
    virtual void onEpisodeBegin() {}

    // --- Decisions.
    // Asks for a decision at the next opportunity (this step's, when called before the runtime ran).
    // Several requests before then give one decision.
    void requestDecision() { decisionRequested_ = true; }
    bool decisionRequested() const { return decisionRequested_; }
    // Requests a decision every `fixedSteps`-th fixed step since the agent's first (the first at
    // step `fixedSteps`); 0, the default, requests none, leaving requests to the agent.
    void setDecisionPeriod(int fixedSteps) { decisionPeriod_ = fixedSteps < 0 ? 0 : fixedSteps; }
    int decisionPeriod() const { return decisionPeriod_; }
    int64_t decisionCount() const { return decisionCount_; }  // decisions served since creation
    const ActionBuffers& lastActions() const { return actions_; }

    // --- Rewards and episodes.
    void addReward(float reward);
    // Replaces the reward given since the last decision.
    void setReward(float reward);
    float cumulativeReward() const { return cumulativeReward_; }
    void endEpisode();
    bool episodeEnding() const { return endPending_; }
    // Ends an episode by itself after this many fixed steps; 0, the default, never does.
    void setMaxStep(int fixedSteps) { maxStep_ = fixedSteps < 0 ? 0 : fixedSteps; }
    int maxStep() const { return maxStep_; }
    int stepCount() const { return stepCount_; }  // fixed steps in the running episode
    int completedEpisodes() const { return completedEpisodes_; }
    float lastEpisodeReward() const { return lastEpisodeReward_; }

    // --- Behaviour and statistics.
    // The behaviour parameters on this object; made with defaults when the object has none.
    BehaviourParameters& behaviourParameters();
    // Assigns a trained model under a behaviour name (see BehaviourParameters::setModel for errors).
    void setModel(std::string behaviourName, std::shared_ptr<const PolicyModel> model,
                  InferenceDevice device = InferenceDevice::Default);
    // The runtime's recorder; throws std::logic_error when no AgentRuntime was added to the engine.
    StatsRecorder& statsRecorder() const;

private:
    friend class AgentRuntime;

    enum Complaint : unsigned {
        kObservationCount = 1u << 0,
        kNonFinite = 1u << 1,
        kNoModel = 1u << 2,
        kModelMismatch = 1u << 3,
        kHeuristicRange = 1u << 4,
    };

    void serveStep(AgentRuntime& runtime);
    void beginEpisode();
    void closeEpisode(AgentRuntime& runtime);
    void decide(AgentRuntime& runtime);
    const PolicyModel* choosePolicy(AgentRuntime& runtime, BehaviourParameters& params);
    void runHeuristic(const ActionShape& shape);
    bool complainOnce(Complaint complaint);

    VectorSensor sensor_;
    ActionBuffers actions_;
    MlpWorkspace workspace_;

    bool decisionRequested_ = false;
    int decisionPeriod_ = 0;
    int64_t stepsSinceCreation_ = 0;
    int64_t decisionCount_ = 0;

    bool episodeBegun_ = false;
    bool endPending_ = false;
    float cumulativeReward_ = 0.0f;
    float rewardSinceDecision_ = 0.0f;
    int stepCount_ = 0;
    int maxStep_ = 0;
    int completedEpisodes_ = 0;
    float lastEpisodeReward_ = 0.0f;
    unsigned complaints_ = 0;
};

}  // namespace engine
