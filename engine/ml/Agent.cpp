/*
 * Drives an agent through its episodes and decisions. Each serveStep call opens or closes
 * episodes, counts the step and, when a decision is due, has decide gather observations, pick a
 * policy or the heuristic and pass the resulting actions to onActionReceived. Ending an episode
 * only raises a flag that serveStep acts on later, so callbacks can do it at any point in a step.
 * Each kind of complaint is logged once per agent, which keeps a lasting mistake from flooding the
 * log.
 */
#include "engine/ml/Agent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/RayPerceptionSensor.h"
#include "engine/ml/StatsRecorder.h"

namespace engine {

void Agent::addReward(float reward) {
    cumulativeReward_ += reward;
    rewardSinceDecision_ += reward;
}

void Agent::setReward(float reward) {
    // Takes back what was given since the last decision before adding the new value: with a total
    // of 5, of which 2 since the decision, setReward(0.5) leaves 3.5.
    cumulativeReward_ += reward - rewardSinceDecision_;
    rewardSinceDecision_ = reward;
}

void Agent::endEpisode() { endPending_ = true; }

BehaviourParameters& Agent::behaviourParameters() {
    if (auto* params = object().getComponent<BehaviourParameters>()) return *params;
    return object().addComponent<BehaviourParameters>();
}

void Agent::setModel(std::string behaviourName, std::shared_ptr<const PolicyModel> model, InferenceDevice device) {
    BehaviourParameters& params = behaviourParameters();
    params.setBehaviourName(std::move(behaviourName));
    params.setModel(std::move(model), device);
}

StatsRecorder& Agent::statsRecorder() const {
    auto* runtime = engine().findSystem<AgentRuntime>();
    if (!runtime) throw std::logic_error("agent \"" + object().name() + "\": no AgentRuntime was added to the engine");
    return runtime->stats();
}

// Keeps one bit per kind of complaint and returns true only the first time that bit is set.
bool Agent::complainOnce(Complaint complaint) {
    if (complaints_ & complaint) return false;
    complaints_ |= complaint;
    return true;
}

void Agent::serveStep(AgentRuntime& runtime) {
    if (!episodeBegun_) {
        // An endEpisode made before the first step is dropped here: beginEpisode clears the flag,
        // and no episode has run that could be recorded.
        episodeBegun_ = true;
        beginEpisode();
    } else if (endPending_) {
        // Ended outside a decision (a contact, a frame): close it before this step's work.
        closeEpisode(runtime);
        beginEpisode();
    }
    ++stepCount_;
    ++stepsSinceCreation_;
    // The counter runs on across episodes, so a period of 5 decides at steps 5, 10 and 15 of the
    // agent's life, wherever episodes begin.
    if (decisionPeriod_ > 0 && stepsSinceCreation_ % decisionPeriod_ == 0) decisionRequested_ = true;
    if (decisionRequested_) {
        // Cleared before deciding, so that a request made inside onActionReceived survives for the
        // next step.
        decisionRequested_ = false;
        decide(runtime);
    }
    // Checked after the decision, so the last permitted step still acts and its reward counts
    // towards the episode.
    if (maxStep_ > 0 && stepCount_ >= maxStep_) endPending_ = true;
    if (endPending_) {
        closeEpisode(runtime);
        beginEpisode();
    }
}

void Agent::beginEpisode() {
    // Everything is reset before the callback runs, so a reward or an endEpisode from within
    // onEpisodeBegin belongs to the new episode.
    endPending_ = false;
    cumulativeReward_ = 0.0f;
    rewardSinceDecision_ = 0.0f;
    stepCount_ = 0;
    onEpisodeBegin();
}

// Must run before beginEpisode, which zeroes the reward and step count recorded here.
void Agent::closeEpisode(AgentRuntime& runtime) {
    lastEpisodeReward_ = cumulativeReward_;
    ++completedEpisodes_;
    runtime.stats().add(AgentRuntime::kCumulativeRewardStat, cumulativeReward_);
    runtime.stats().add(AgentRuntime::kEpisodeLengthStat, stepCount_);
}

// Returns null when the heuristic should act. Needs the finished observations in sensor_, because
// their count is compared with the policy's input size.
const PolicyModel* Agent::choosePolicy(AgentRuntime& runtime, BehaviourParameters& params) {
    const BehaviourType type = params.behaviourType();
    if (type == BehaviourType::HeuristicOnly) return nullptr;
    const PolicyModel* policy = nullptr;
    if (type == BehaviourType::Default) policy = runtime.trainerPolicy(params.behaviourName());
    if (!policy) policy = params.model().get();
    if (!policy) {
        if (type == BehaviourType::InferenceOnly && complainOnce(kNoModel))
            Log::error("agent \"{}\": behaviour \"{}\" is inference only but has no model; its heuristic acts instead",
                       object().name(), params.behaviourName());
        return nullptr;
    }
    // A trainer policy that does not fit is not replaced by the agent's own model; the heuristic
    // takes over directly.
    if (policy->observationSize() != sensor_.size() || policy->actionShape() != params.actionShape()) {
        if (complainOnce(kModelMismatch))
            Log::error("agent \"{}\": the policy of behaviour \"{}\" takes {} observations and gives {}, the agent "
                       "gives {} observations and takes {}; its heuristic acts instead",
                       object().name(), params.behaviourName(), policy->observationSize(),
                       policy->actionShape().describe(), sensor_.size(), params.actionShape().describe());
        return nullptr;
    }
    return policy;
}

void Agent::runHeuristic(const ActionShape& shape) {
    actions_.reset(shape);
    heuristic(actions_);
    // The heuristic is hand-written code; keep what it hands on inside the shape.
    bool clamped = actions_.discrete.size() != shape.discreteBranches.size() ||
                   actions_.continuous.size() != static_cast<size_t>(shape.continuousSize);
    // Restores the sizes first, since the heuristic may have resized the vectors and the loop
    // below indexes the shape's branches by position.
    actions_.discrete.resize(shape.discreteBranches.size(), 0);
    actions_.continuous.resize(static_cast<size_t>(shape.continuousSize), 0.0f);
    for (size_t b = 0; b < actions_.discrete.size(); ++b) {
        // For a branch with 3 choices, 5 becomes 2 and -1 becomes 0.
        const int v = std::clamp(actions_.discrete[b], 0, shape.discreteBranches[b] - 1);
        clamped |= v != actions_.discrete[b];
        actions_.discrete[b] = v;
    }
    for (float& c : actions_.continuous) {
        // Infinities become 0 as well, not the nearest bound. A NaN differs from its replacement,
        // so it is also reported.
        const float v = std::isfinite(c) ? std::clamp(c, -1.0f, 1.0f) : 0.0f;
        clamped |= v != c;
        c = v;
    }
    if (clamped && complainOnce(kHeuristicRange))
        Log::warning("agent \"{}\": its heuristic wrote actions outside {}; they were brought into range",
                     object().name(), shape.describe());
}

void Agent::decide(AgentRuntime& runtime) {
    BehaviourParameters& params = behaviourParameters();
    sensor_.clear();
    collectObservations(sensor_);

    // Compared before the ray sensors append their values, because the declared size covers only
    // what the agent adds itself.
    const int declared = params.vectorObservationSize();
    if (declared > 0 && sensor_.size() != declared) {
        if (complainOnce(kObservationCount))
            Log::warning("agent \"{}\": behaviour \"{}\" expects {} observations, the agent added {}; "
                         "the rest is filled with 0 or cut off",
                         object().name(), params.behaviourName(), declared, sensor_.size());
        // With 10 declared, 8 values gain two zeros and 12 lose their last two, so ray values
        // always start at the same index.
        sensor_.mutableValues().resize(static_cast<size_t>(declared), 0.0f);
    }
    for (RayPerceptionSensor* rays : object().getComponents<RayPerceptionSensor>())
        if (rays->isActiveAndEnabled()) rays->encode(runtime.rayCaster(), sensor_.mutableValues());
    // Runs after the ray sensors so that their values are checked too.
    for (float& v : sensor_.mutableValues())
        if (!std::isfinite(v)) {
            if (complainOnce(kNonFinite))
                Log::warning("agent \"{}\": an observation was not a finite number; 0 was used", object().name());
            v = 0.0f;
        }

    // A null sampler asks the policy for its deterministic choice.
    if (const PolicyModel* policy = choosePolicy(runtime, params))
        policy->decide(sensor_.values(), actions_, workspace_,
                       params.deterministicInference() ? nullptr : &params.sampler());
    else
        runHeuristic(params.actionShape());

    // Reset before the callback, so rewards given in onActionReceived count towards this decision
    // and a setReward there leaves earlier ones alone.
    rewardSinceDecision_ = 0.0f;
    ++decisionCount_;
    runtime.countDecision();
    onActionReceived(actions_);
}

}  // namespace engine
