// The race opponent's agent: drives the car with the trained policy while the car races, moves
// along its route by crossing checkpoint lines (route choices at decision checkpoints, jumps at
// condition checkpoints) and counts its own laps at the start checkpoint.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/FrameTask.h"
#include "opponents/MainKi.h"

namespace engine {
class PolicyModel;
}

class MainKiInference : public MainKi {
public:
    using CallbackFunctionInt = std::function<void(int)>;

    using MainKi::MainKi;

    // Stores the model (then driving the behaviour "AgentV8"), the routes, the option and the first target.
    void Init(std::shared_ptr<const engine::PolicyModel> model, SharedRouteOptions routeOptions, int32_t option,
              int32_t firstTargetCheckpoint);
    void ResetAfterRespawn(int32_t optionIndex, int32_t checkpointIndex);
    int32_t CurrentLapBasedOnCheckpointIterations() const { return _currentLapBasedOnCheckpointIterations; }
    const CallbackFunctionInt& OnLapCompleted() const { return _onLapCompletedCallback; }
    void SetOnLapCompleted(CallbackFunctionInt callback) { _onLapCompletedCallback = std::move(callback); }
    const std::shared_ptr<const engine::PolicyModel>& Brain() const { return _brain; }

    void onCreate() override;
    void onActionReceived(const engine::ActionBuffers& actions) override;
    void heuristic(engine::ActionBuffers& actionsOut) override { KeyHeuristic(actionsOut); }
    void onEpisodeBegin() override;

    // Route progress of one decision at the agent's position: at most one checkpoint per call.
    void AdvanceRoute(const glm::vec3& position);

private:
    engine::Task WaitForCarAndRoutes();

    std::shared_ptr<const engine::PolicyModel> _brain;
    int32_t _currentLapBasedOnCheckpointIterations = 0;
    CallbackFunctionInt _onLapCompletedCallback;
};
