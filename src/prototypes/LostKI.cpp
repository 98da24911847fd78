/*
 * Each frame onFrame() passes the stored inputs to the car and lets UpdateTarget() look for a
 * target. At intervals of fixed steps a decision is requested; its observations describe that
 * target, and TakeDecision() turns its actions into the next inputs. TakeDecision() also checks
 * arrival, gives rewards and ends the episode, and EpisodeBegin() clears the state for a new one.
 * What links them is targetCheckpoint, a pair of indices that CheckpointAt() resolves against the
 * shared route options.
 */
#include "prototypes/LostKI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Angles.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/ml/RayCaster.h"
#include "engine/render/DebugDraw.h"
#include "opponents/EnemyControlKi.h"

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Degrees about the up axis, so the sign tells a turn to one side from a turn to the other.
float signedAngle(const glm::vec3& a, const glm::vec3& b) { return engine::math::signedAngle(a, b, kUp); }

}  // namespace

LostKI::LostKI() : _specs(LostKiSpecs::Load()) {}

int32_t LostKI::SelectedCheckpointOption() const {
    // This only reports the case: -1 is still returned and the caller has to cope with it.
    if (_selectedCheckpointOption == -1) engine::Log::error("The Selected Option is still -1");
    return _selectedCheckpointOption;
}

void LostKI::onCreate() {
    // The wrapper's template declares the behaviour; an agent made without one still has its shape.
    engine::BehaviourParameters& params = behaviourParameters();
    if (params.actionShape().discreteBranches.empty()) params.setActionShape(engine::ActionShape{{3, 3}, 0});
    // Must equal the number of values collectObservations() adds.
    if (params.vectorObservationSize() == 0) params.setVectorObservationSize(kObservationCount);
}

// The behaviour type is chosen here once, so _kiMode and brain have to be set before the start.
void LostKI::onStart() {
    if (_kiMode == KiMode::INFERENCE) {
        if (brain) {
            setModel(kBehaviourName, brain);
            behaviourParameters().setBehaviourType(engine::BehaviourType::InferenceOnly);
        } else {
            // Said once per run, not per car: every car of the scene shares the empty slot.
            static bool told = false;
            if (!told)
                engine::Log::warning("LostKI: no trained model \"{}\" (KiBrains.lostKIBrain is empty); the agents run "
                                     "their heuristic, the driving keys",
                                     kBehaviourName);
            told = true;
            behaviourParameters().setBehaviourType(engine::BehaviourType::HeuristicOnly);
        }
    } else {
        // The wrapper is made for inference; a training agent takes the connected trainer's policy
        // (its heuristic without one).
        behaviourParameters().setBehaviourType(engine::BehaviourType::Default);
    }
    targetRoutineRunning_ = true;
}

// TakeDecision() only stores the inputs; sending them every frame holds the last decision until
// the next one.
void LostKI::onFrame() {
    if (_enemyControlKi) _enemyControlKi->SetInputKi(_verticalInput, _horizontalInput, 0);
    if (targetRoutineRunning_) UpdateTarget();
    if (!engine::DebugDraw::enabled() || !_checkpointOptions) return;
    const glm::vec3 p = AgentPosition();
    for (size_t o = 0; o < debugVisibleCheckpointFurthestAheadFromEachOption.size(); ++o) {
        const int32_t pick = debugVisibleCheckpointFurthestAheadFromEachOption[o];
        if (const KiCheckpoint* c = pick < 0 ? nullptr : CheckpointAt({static_cast<int32_t>(o), pick}))
            engine::DebugDraw::line(p, c->position, {0, 1, 0, 1});
    }
    if (const KiCheckpoint* t = targetCheckpoint ? CheckpointAt(*targetCheckpoint) : nullptr)
        engine::DebugDraw::wireSphere(t->position, static_cast<float>(_specs.distanceToTargetCheckpointInference),
                                      {1, 1, 1, 1});
    if (const KiCheckpoint* c = closestCheckpoint ? CheckpointAt(*closestCheckpoint) : nullptr)
        engine::DebugDraw::wireSphere(c->position, 2.0f, {1, 0.92f, 0.016f, 1});
}

void LostKI::onFixedStep() {
    ++fixedUpdateCounter;
    // With n = 5 decisions fall on steps 5, 10, 15; an n of 0 or less requests none and never
    // reaches the modulo.
    const int32_t n = _specs.numberOfFixedUpdatesBetweenDecisions;
    if (n > 0 && fixedUpdateCounter % n == 0) requestDecision();
}

glm::vec3 LostKI::AgentPosition() const { return object().transform().position(); }
glm::vec3 LostKI::AgentForward() const { return object().transform().forward(); }

// Null without route options or for an index outside them. The pointer leads into the shared
// options, so keep the index pair and resolve it again rather than storing the pointer.
const KiCheckpoint* LostKI::CheckpointAt(const CheckpointRef& ref) const {
    if (!_checkpointOptions || ref.first < 0 || static_cast<size_t>(ref.first) >= _checkpointOptions->size())
        return nullptr;
    const RouteOption& option = (*_checkpointOptions)[static_cast<size_t>(ref.first)];
    if (ref.second < 0 || static_cast<size_t>(ref.second) >= option.size()) return nullptr;
    return &option[static_cast<size_t>(ref.second)];
}

// `distance` must be the true length between the two points: it normalises the direction and ends
// the ray at the checkpoint, so nothing behind that can block it.
bool LostKI::InSight(const glm::vec3& from, const glm::vec3& to, float distance) {
    if (!(distance <= maxDistanceToCheckpoint)) return false;
    // On the spot itself there is no direction to compute, and the division below would fail.
    if (distance < 1e-6f) return true;
    engine::RayCaster* caster = rayCaster_;
    if (!caster)
        if (auto* runtime = engine().findSystem<engine::AgentRuntime>()) caster = runtime->rayCaster();
    const glm::vec3 direction = (to - from) / distance;
    const std::optional<engine::RayCastHit> hit =
        caster ? caster->castRay(from, direction, distance, layerMask) : std::nullopt;
    if (engine::DebugDraw::enabled()) {
        if (hit)
            engine::DebugDraw::line(from, from + direction * hit->distance, {1, 0, 0, 1});
        else
            engine::DebugDraw::line(from, to, {1, 0.92f, 0.016f, 1});
    }
    return !hit;
}

// Also sets _noCheckpointWithinMaxDistance, which lets TakeDecision() end the episode. Any
// checkpoint in range clears it, even one that is hidden, at another height or not recoverable, so
// an empty result does not by itself mean the agent is too far away.
std::vector<LostKI::CheckpointRef> LostKI::FindCandidates() {
    std::vector<CheckpointRef> candidates;
    _noCheckpointWithinMaxDistance = true;
    if (!_checkpointOptions) return candidates;
    const glm::vec3 p = AgentPosition();
    for (size_t o = 0; o < _checkpointOptions->size(); ++o) {
        const RouteOption& option = (*_checkpointOptions)[o];
        for (size_t i = 0; i < option.size(); ++i) {
            const KiCheckpoint& c = option[i];
            const float d = glm::distance(p, c.position);
            if (!(d < maxDistanceToCheckpoint)) continue;
            _noCheckpointWithinMaxDistance = false;
            // Only the kept ones need the ray: the result is the same, with far fewer casts.
            if (!c.possibleRecoverCheckpoint || !(std::abs(p.y - c.position.y) < _specs.maxDifferenceInY)) continue;
            if (InSight(p, c.position, d)) candidates.emplace_back(static_cast<int32_t>(o), static_cast<int32_t>(i));
        }
    }
    return candidates;
}

// The option of a candidate is checked here but its index is not: the index must lie within that
// option, because the pick is dereferenced below.
std::optional<LostKI::CheckpointRef> LostKI::ChooseTarget(const std::vector<CheckpointRef>& candidates) {
    const size_t optionCount = _checkpointOptions ? _checkpointOptions->size() : 0;
    std::map<int32_t, std::vector<int32_t>> byOption;
    for (const auto& [o, i] : candidates)
        if (o >= 0 && static_cast<size_t>(o) < optionCount) byOption[o].push_back(i);
    // More than a debugging aid: the first loop leaves each option's pick here for the second loop
    // to compare, with -1 for an option without candidates.
    debugVisibleCheckpointFurthestAheadFromEachOption.assign(optionCount, -1);
    for (auto& [o, indices] : byOption) {
        std::sort(indices.begin(), indices.end());
        const float half = static_cast<float>((*_checkpointOptions)[static_cast<size_t>(o)].size()) * 0.5f;
        int32_t pick = -1;
        // With 20 checkpoints and 1, 2, 18, 19 visible, the spread of 18 exceeds 10, so the pick
        // is 2 and not 19; with 4, 5, 7 it is 7. A spread over half means the smallest index is in
        // the first half, so a pick is always found.
        if (static_cast<float>(indices.back() - indices.front()) > half) {
            // The visible run wraps around the option's start: its front end is the largest index
            // in the first half.
            for (int32_t i : indices)
                if (static_cast<float>(i) < half) pick = i;
        } else {
            pick = indices.back();
        }
        debugVisibleCheckpointFurthestAheadFromEachOption[static_cast<size_t>(o)] = pick;
    }
    const glm::vec3 p = AgentPosition();
    const glm::vec3 forward = AgentForward();
    std::optional<CheckpointRef> best;
    float bestAngle = 0.0f;
    for (size_t o = 0; o < optionCount; ++o) {
        const int32_t pick = debugVisibleCheckpointFurthestAheadFromEachOption[o];
        if (pick < 0) continue;
        const float a = engine::math::angle(forward, CheckpointAt({static_cast<int32_t>(o), pick})->position - p);
        // Strictly smaller, so at equal angles the lower option number stays.
        if (!best || a < bestAngle) {
            best = CheckpointRef{static_cast<int32_t>(o), pick};
            bestAngle = a;
        }
    }
    return best;
}

// Call only with a target set. Height and sight are tested again but not the angle, so a target
// that is kept may no longer be the one ChooseTarget() would pick.
bool LostKI::TargetStillValid() {
    const KiCheckpoint* t = CheckpointAt(*targetCheckpoint);
    if (!t) return false;
    const glm::vec3 p = AgentPosition();
    if (!(std::abs(p.y - t->position.y) <= _specs.maxDifferenceInY)) return false;
    return InSight(p, t->position, glm::distance(p, t->position));
}

void LostKI::UpdateTarget() {
    // Once a target was reached the agent keeps following its option until the next episode.
    if (reachedFirstTarget || !_checkpointOptions) return;
    // Keeping a target that still holds stops the agent from switching options between frames and
    // saves the full search with its ray casts.
    if (targetCheckpoint && TargetStillValid()) return;
    targetCheckpoint.reset();
    debugVisibleCheckpointFurthestAheadFromEachOption.clear();
    const std::vector<CheckpointRef> candidates = FindCandidates();
    // The agent is then without a target, while closestCheckpoint keeps its last value.
    if (candidates.empty()) return;
    targetCheckpoint = ChooseTarget(candidates);
    const glm::vec3 p = AgentPosition();
    // The nearest candidate is tracked apart from the target, which is chosen by progress and
    // angle and may be farther away.
    closestCheckpoint = candidates.front();
    float nearest = glm::distance(p, CheckpointAt(candidates.front())->position);
    for (size_t k = 1; k < candidates.size(); ++k) {
        const float d = glm::distance(p, CheckpointAt(candidates[k])->position);
        if (d < nearest) {
            closestCheckpoint = candidates[k];
            nearest = d;
        }
    }
}

float LostKI::DistanceToTarget() const {
    const KiCheckpoint* t = targetCheckpoint ? CheckpointAt(*targetCheckpoint) : nullptr;
    // Without a target the distance is measured to the origin.
    return glm::distance(AgentPosition(), t ? t->position : glm::vec3(0.0f));
}

// A trained model knows these values by position and scale, so changing either calls for a newly
// trained one. Without a target, distance and angle refer to the origin, and o[0] = 0 marks that
// case.
std::array<float, LostKI::kObservationCount> LostKI::ComputeObservations() const {
    std::array<float, kObservationCount> o{};
    const KiCheckpoint* t = targetCheckpoint ? CheckpointAt(*targetCheckpoint) : nullptr;
    const glm::vec3 p = AgentPosition();
    const glm::vec3 f = AgentForward();
    const glm::vec3 target = t ? t->position : glm::vec3(0.0f);
    o[0] = t ? 1.0f : 0.0f;
    const float maxSpeed = _enemyControlKi ? _enemyControlKi->GetMaxSpeedForward() : 0.0f;
    // A missing car also leaves maxSpeed at 0, so this test guards the pointer as well as the
    // division.
    o[1] = maxSpeed == 0.0f ? 0.0f : _enemyControlKi->GetLocal_Velocity().z / maxSpeed;
    o[2] = glm::distance(p, target) / static_cast<float>(_specs.maxDistanceFromCheckpoint);
    // A target 90 degrees to the side gives 0.5 in size, one straight behind gives 1.
    o[3] = signedAngle(f, target - p) / 180.0f;
    if (t) {
        const RouteOption& option = (*_checkpointOptions)[static_cast<size_t>(targetCheckpoint->first)];
        // The last checkpoint is followed by the first. An option with a single checkpoint is its
        // own successor, so the segment has no length and o[4] is 0.
        const KiCheckpoint& next = option[static_cast<size_t>(targetCheckpoint->second + 1) % option.size()];
        const glm::vec3 segment = next.position - t->position;
        const float length = glm::length(segment);
        o[4] = length > 1e-6f ? signedAngle(segment / length, f) / 180.0f : 0.0f;
    }
    // o[5]: the behaviour takes six values and the agent has five to give; the sixth stays 0.
    if (_specs.observationLogOn)
        engine::Log::info("Observations: \nnormalizedSpeed: {}\nnormalizedAngleToCurrentCheckpoint: {}\nnormalizedDistance: {}",
                          o[1], o[3], o[2]);
    return o;
}

void LostKI::collectObservations(engine::VectorSensor& sensor) {
    for (float value : ComputeObservations()) sensor.addObservation(value);
}

void LostKI::onActionReceived(const engine::ActionBuffers& actions) {
    if (actions.discrete.size() < 2) return;  // a behaviour of another shape was refused when it was set
    TakeDecision(actions.discrete[0], actions.discrete[1]);
}

// Branch values 0, 1, 2 become -1, 0, 1, so 1 is neutral. Arrival is handled before the end of the
// episode because the checks there count the reward just given.
void LostKI::TakeDecision(int32_t steering, int32_t throttle) {
    _horizontalInput = steering - 1;
    _verticalInput = throttle - 1;
    ++_decisionCounter;
    if (const KiCheckpoint* c = targetCheckpoint ? CheckpointAt(*targetCheckpoint) : nullptr) {
        // Distance and heading are taken before the target can move on, so both arrival tests
        // below judge the same checkpoint.
        const glm::vec3 p = AgentPosition();
        const float d = glm::distance(p, c->position);
        // The car must also face along the checkpoint's normal; driving through it the wrong way
        // does not count.
        const bool heading = engine::math::angle(c->normal, AgentForward()) < _specs.angleForReachingCheckpoint;
        const int32_t option = targetCheckpoint->first;
        if (d < static_cast<float>(_specs.distanceToTargetCheckpoint) && heading) {
            reachedFirstTarget = true;
            addReward(0.5f);
            const auto size = static_cast<int32_t>((*_checkpointOptions)[static_cast<size_t>(option)].size());
            // Moves on along the same option, from its last index back to 0. UpdateTarget() no
            // longer replaces the target once reachedFirstTarget is set.
            targetCheckpoint->second = targetCheckpoint->second + 1 >= size ? 0 : targetCheckpoint->second + 1;
            if (!firstTargetTime_) firstTargetTime_ = engine().time().fixedTime;
        }
        // Inference has its own distance and here only records the option; it neither moves the
        // target nor gives a reward.
        if (_kiMode == KiMode::INFERENCE && d < static_cast<float>(_specs.distanceToTargetCheckpointInference) &&
            heading) {
            reachedFirstTarget = true;
            _selectedCheckpointOption = option;
            if (!firstTargetTime_) firstTargetTime_ = engine().time().fixedTime;
        }
    }
    const float maxDistance = static_cast<float>(_specs.maxDistanceFromCheckpoint);
    const float maxSteps = static_cast<float>(_specs.maxDecisionStepsPerEpisode);
    const auto distanceReward = [&] {
        // At the target this adds 0.5, at half the maximum distance 0.25, and beyond the maximum
        // it turns negative. Right after an arrival it measures to the following checkpoint.
        if (targetCheckpoint && CheckpointAt(*targetCheckpoint)) addReward(0.5f * (1.0f - DistanceToTarget() / maxDistance));
    };
    // The first matching case wins, so a run that earns its last reward on the final allowed
    // decision still counts as out of steps.
    if (_noCheckpointWithinMaxDistance) {
        EndWithStatistics(0.0f, 1.0f, 0.0f);
    } else if (_decisionCounter == _specs.maxDecisionStepsPerEpisode) {
        distanceReward();
        EndWithStatistics(0.0f, 0.0f, 1.0f);
    } else if (cumulativeReward() > 0.99f) {
        // Two arrivals at 0.5 each are enough to get past 0.99.
        distanceReward();
        // Finishing after a quarter of the allowed decisions adds 0.75, so faster runs earn more.
        addReward(1.0f - static_cast<float>(_decisionCounter) / maxSteps);
        EndWithStatistics(1.0f, 0.0f, 0.0f);
    }
}

// The callers set exactly one of the three flags to 1, so their averages give the share of each
// outcome. The values are recorded before endEpisode() because EpisodeBegin() clears the counter
// and the target they come from.
void LostKI::EndWithStatistics(float finished, float tooFar, float maxSteps) {
    if (auto* runtime = engine().findSystem<engine::AgentRuntime>()) {
        engine::StatsRecorder& stats = runtime->stats();
        const bool hasTarget = targetCheckpoint && CheckpointAt(*targetCheckpoint);
        stats.add("Custom/DecisionCounter", _decisionCounter);
        // Without a target the maximum distance stands in, as DistanceToTarget() would measure to
        // the origin.
        stats.add("Custom/AverageDistanceToTarget",
                  hasTarget ? DistanceToTarget() : static_cast<float>(_specs.maxDistanceFromCheckpoint));
        stats.add("Custom/FinishedEpisode", finished);
        stats.add("Custom/ToFarFromCheckpoint", tooFar);
        stats.add("Custom/MaxNumberOfStepsReached", maxSteps);
    }
    endEpisode();
}

// Uses the same coding as TakeDecision(), with 1 as neutral, also when there is no input system. D
// wins over A and S over W when both are held.
void LostKI::heuristic(engine::ActionBuffers& actionsOut) {
    using engine::Key;
    const engine::Input* input = engine::Engine::hasCurrent() ? engine::Engine::current().findSystem<engine::Input>() : nullptr;
    const auto held = [input](Key k) { return input && input->state().getKey(k); };
    if (actionsOut.discrete.size() < 2) return;
    actionsOut.discrete[0] = held(Key::D) ? 2 : held(Key::A) ? 0 : 1;
    actionsOut.discrete[1] = held(Key::S) ? 0 : held(Key::W) ? 2 : 1;
}

void LostKI::onEpisodeBegin() { startTask(EpisodeBegin()); }

// A coroutine: in training it moves the car to a random start with a random heading and waits for
// it to get there; in inference the car stays where it is and the state is reset at once.
engine::Task LostKI::EpisodeBegin() {
    if (_kiMode == KiMode::TRAINING) {
        std::vector<engine::SceneObject*> starts;
        for (const engine::ObjectRef& ref : startPositions)
            if (engine::SceneObject* s = ref.get()) starts.push_back(s);
        // With no usable start or no car body the move and the wait are skipped, and only the
        // reset below is done.
        if (!starts.empty() && _enemyControlKi && _enemyControlKi->rigidbody) {
            const glm::vec3 start = starts[static_cast<size_t>(engine().random().range(0, static_cast<int>(starts.size())))]
                                        ->transform()
                                        .position();
            const float yaw = static_cast<float>(engine().random().range(0, 360));
            _enemyControlKi->Respawn(start + kUp, glm::angleAxis(glm::radians(yaw), kUp));
            // onFrame() can go on picking targets from the old place during this wait, so the
            // reset has to come after it. The spawn point is 1 m above the start, well within the
            // 5 m allowed.
            co_await engine::waitUntil([this, start] {
                return _enemyControlKi != nullptr && _checkpointOptions != nullptr &&
                       glm::distance(AgentPosition(), start) < 5.0f;
            });
        }
    } else {
        targetRoutineRunning_ = true;
    }
    targetCheckpoint.reset();
    _decisionCounter = 0;
    debugVisibleCheckpointFurthestAheadFromEachOption.clear();
    reachedFirstTarget = false;
    _selectedCheckpointOption = -1;
}

// Reports "-" as long as no target has been reached, otherwise the game time with one decimal.
void LostKI::AppendDevReport(std::vector<std::pair<std::string, std::string>>& pairs) const {
    char seconds[32] = "-";
    if (firstTargetTime_) std::snprintf(seconds, sizeof seconds, "%.1f", *firstTargetTime_);
    pairs.emplace_back("first_target_s", seconds);
    pairs.emplace_back("episodes", std::to_string(completedEpisodes()));
}
