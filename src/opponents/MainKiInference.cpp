/*
 * Drives a race opponent with a trained policy and tracks where on its route the car is. Actions
 * that arrive while the car races, or slows down after finishing, are applied first, and then the
 * car's position is tested against the target's line, which may move the target on, switch the
 * route option or count a lap. Init and ResetAfterRespawn set the same option and target indices
 * that AdvanceRoute moves. Actions are dropped until the wait started by onEpisodeBegin has seen
 * both the car and the routes.
 */
#include "opponents/MainKiInference.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ml/PolicyModel.h"
#include "engine/core/Random.h"
#include "engine/ml/BehaviourParameters.h"
#include "opponents/EnemyControlKi.h"

void MainKiInference::onCreate() {
    MainKi::onCreate();
    // The model comes with Init; until then the behaviour only knows it must not improvise.
    behaviourParameters().setBehaviourType(engine::BehaviourType::InferenceOnly);
}

// A null model is accepted: the routes and indices are still stored, but no policy is set on the
// behaviour.
void MainKiInference::Init(std::shared_ptr<const engine::PolicyModel> model, SharedRouteOptions routeOptions,
                           int32_t option, int32_t firstTargetCheckpoint) {
    _brain = std::move(model);
    Checkpoints = std::move(routeOptions);
    CurrentOptionIndex = option;
    CurrentTargetCheckpointIndex = firstTargetCheckpoint;
    if (_brain) {
        // A policy trained under another tuning sees other numbers than it learnt from.
        const auto& trained = _brain->provenance().specs;
        const std::pair<const char*, double> own[] = {
            {"numberOfFixedUpdatesBetweenDecisions", Specs.numberOfFixedUpdatesBetweenDecisions},
            {"distanceBetweenCheckpoints", Specs.distanceBetweenCheckpoints}};
        // Names missing from the model's record are skipped, and a mismatch is only logged; the
        // model is set all the same.
        for (const auto& [name, value] : own)
            if (auto it = trained.find(name); it != trained.end() && it->second != value)
                engine::Log::error("Opponent policy trained with {} {}, but this opponent's specs say {}", name,
                                   it->second, value);
        setModel(kBehaviourName, _brain);
    }
    behaviourParameters().setBehaviourType(engine::BehaviourType::InferenceOnly);
}

// Only the decision count for the current target restarts; the lap count and DecisionCounter carry
// on across a respawn.
void MainKiInference::ResetAfterRespawn(int32_t optionIndex, int32_t checkpointIndex) {
    CurrentOptionIndex = optionIndex;
    CurrentTargetCheckpointIndex = checkpointIndex;
    DecisionsSinceLastCheckpoint = 0;
}

void MainKiInference::onActionReceived(const engine::ActionBuffers& actions) {
    if (!enemyControlKi || !_episodeBeginCompleted) return;
    const VehicleMode mode = enemyControlKi->mode;
    if (mode != VehicleMode::RACING && mode != VehicleMode::SLOW_DOWN_AFTER_FINISHING) return;
    TakeActions(actions);
    AdvanceRoute(AgentPosition());
    ++DecisionCounter;
    ++DecisionsSinceLastCheckpoint;
}

void MainKiInference::AdvanceRoute(const glm::vec3& position) {
    const KiCheckpoint* target = GetCurrentCheckpoint();
    if (!target || !target->HasCrossedLine(position)) return;
    // Being more than 1 m below the crossed checkpoint's point selects the alternative: with the
    // point at y = 10, a car at 8.9 jumps and one at 9.0 does not. The tests below then look at
    // the checkpoint jumped to, which also counts as passed.
    if (target->conditionCheckpoint && position.y < target->position.y - 1.0f) {
        CurrentOptionIndex = target->conditionAlternativeCheckpoint.Item1;
        CurrentTargetCheckpointIndex = target->conditionAlternativeCheckpoint.Item2;
        target = GetCurrentCheckpoint();
        if (!target) return;  // the route loader refuses jumps outside the options
    }
    if (target->decisionCheckpoint) {
        // Checkpoint indices belong to one option, so the target has to be looked up again after
        // the draw.
        CurrentOptionIndex = engine().random().range(0, static_cast<int>(Checkpoints->size()));
        CurrentTargetCheckpointIndex = FindClosestCheckpoint();
        target = GetCurrentCheckpoint();
        if (!target) return;
    }
    if (target->startAndTargetCheckpoint) {
        ++_currentLapBasedOnCheckpointIterations;
        if (_onLapCompletedCallback) _onLapCompletedCallback(_currentLapBasedOnCheckpointIterations);
    }
    // Read only now, because a jump or a draw above may have changed the option and so its length.
    const auto size = static_cast<int32_t>(CurrentOption()->size());
    CurrentTargetCheckpointIndex = CurrentTargetCheckpointIndex + 1 == size ? 0 : CurrentTargetCheckpointIndex + 1;
    ++NumberOfCheckpointsReached;
    DecisionsSinceLastCheckpoint = 0;
}

void MainKiInference::onEpisodeBegin() {
    MainKi::onEpisodeBegin();
    startTask(WaitForCarAndRoutes());
}

engine::Task MainKiInference::WaitForCarAndRoutes() {
    co_await engine::waitUntil([this] { return enemyControlKi != nullptr && Checkpoints != nullptr; });
    _episodeBeginCompleted = true;
}
