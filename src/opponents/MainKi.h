// The base of the learning agents that drive opponent cars: eight observations about the car and
// the next checkpoints of its route option, a decision every n-th physics step, and the last
// decision handed to the car every frame. The race agent and the training agent differ only in
// what they do with an action.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/ml/Agent.h"
#include "opponents/MainKiSpecs.h"
#include "opponents/RouteOptions.h"

class EnemyControlKi;

class MainKi : public engine::Agent {
public:
    static constexpr int kObservationCount = 8;
    static constexpr const char* kBehaviourName = "AgentV8";

    int32_t verticalInput = 0;    // throttle -1, 0, 1
    int32_t horizontalInput = 0;  // steering -1, 0, 1
    int32_t driftInput = 0;       // 0 or 1
    EnemyControlKi* enemyControlKi = nullptr;
    MainKiSpecs Specs;
    int32_t DecisionCounter = 0;
    SharedRouteOptions Checkpoints;
    int32_t CurrentOptionIndex = 0;
    int32_t CurrentTargetCheckpointIndex = 0;
    int32_t NumberOfCheckpointsReached = 0;
    int32_t DecisionsSinceLastCheckpoint = 0;

    // Loads Specs; throws MainKiSpecsError (or ResourceError) for a missing or refused asset, so
    // an opponent whose agent could not decide is never built.
    MainKi();
    explicit MainKi(MainKiSpecs specs) : Specs(specs) {}

    void Init(SharedRouteOptions routeOptions) { Checkpoints = std::move(routeOptions); }
    void SetKiCheckpoints(SharedRouteOptions routeOptions, int32_t optionIndex);
    bool EpisodeBeginCompleted() const { return _episodeBeginCompleted; }
    int32_t FixedUpdateCounter() const { return _fixedUpdateCounter; }

    // The option followed and its target checkpoint; null while there is none.
    const RouteOption* CurrentOption() const;
    const KiCheckpoint* GetCurrentCheckpoint() const;
    float CalculateDistanceToCurrentCheckpoint() const;
    // The checkpoint of the current option nearest to the agent (a later one must be strictly
    // nearer); 0 for an empty option.
    int32_t FindClosestCheckpoint() const;

    // The eight observations in order (all 0 while the route is missing; the speed 0 without a car).
    std::array<float, kObservationCount> ComputeObservations() const;
    // The signed angle in degrees from a to b about the vertical: positive when a.z b.x - a.x b.z >= 0.
    static float SignedAngle(const glm::vec3& a, const glm::vec3& b);

    void onCreate() override;
    void collectObservations(engine::VectorSensor& sensor) override;
    void onEpisodeBegin() override;
    void onFrame() override;
    void onFixedStep() override;

protected:
    // Where the agent sits: its object, which the car control keeps 0.5 above the car's body.
    glm::vec3 AgentPosition() const;
    // The manual driving keys (D/A steer, S/W brake and throttle, Space drift) as the three actions.
    static void KeyHeuristic(engine::ActionBuffers& actionsOut);
    // The three decided actions into the inputs: steering a0 - 1, throttle a1 - 1, drift a2.
    void TakeActions(const engine::ActionBuffers& actions);

    bool _episodeBeginCompleted = false;
    int32_t _fixedUpdateCounter = 0;
};
