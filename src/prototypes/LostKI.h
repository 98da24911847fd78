// The recovery agent: put down anywhere near the track with any heading, it looks for a recoverable
// route checkpoint it can see, at about its own height and within reach, picks the most promising
// one and drives there until it passes it in the checkpoint's direction. Only the LostKI test scene
// builds it (vehicle purpose LOST_KI); races never do.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ml/Agent.h"
#include "opponents/KiMode.h"
#include "opponents/LostKiSpecs.h"
#include "opponents/RouteOptions.h"
#include "testbench/DevReportExtras.h"

class EnemyControlKi;

namespace engine {
class PolicyModel;
class RayCaster;
}  // namespace engine

class LostKI : public engine::Agent, public DevReportExtras {
public:
    static constexpr int kObservationCount = 6;
    static constexpr const char* kBehaviourName = "lost_ki_v1.0.0";
    // (route option, checkpoint index)
    using CheckpointRef = std::pair<int32_t, int32_t>;

    std::vector<std::string> checkpointPaths;  // not used
    uint32_t layerMask = 0;                    // the layers that block sight
    float maxDistanceToCheckpoint = 60.0f;     // how far the agent sees checkpoints, metres
    std::vector<engine::ObjectRef> startPositions;
    SharedRouteOptions _checkpointOptions;
    bool reachedFirstTarget = false;
    std::optional<CheckpointRef> targetCheckpoint;
    std::optional<CheckpointRef> closestCheckpoint;
    int32_t _selectedCheckpointOption = -1;
    std::vector<int32_t> debugVisibleCheckpointFurthestAheadFromEachOption;
    EnemyControlKi* _enemyControlKi = nullptr;
    LostKiSpecs _specs;
    int32_t _verticalInput = 0;
    int32_t _horizontalInput = 0;
    std::shared_ptr<const engine::PolicyModel> brain;
    KiMode _kiMode = KiMode::INFERENCE;
    int32_t _decisionCounter = 0;
    bool _noCheckpointWithinMaxDistance = false;
    int32_t fixedUpdateCounter = 0;

    // Loads its tuning asset; throws LostKiSpecsError (or ResourceError) when it is refused.
    LostKI();
    explicit LostKI(LostKiSpecs specs) : _specs(specs) {}

    bool ReachedTarget() const { return reachedFirstTarget; }
    // -1 (with an error) until the agent reached a target in inference.
    int32_t SelectedCheckpointOption() const;
    // The game time of the first target reached since the agent started, if any (never reset).
    std::optional<double> FirstTargetTime() const { return firstTargetTime_; }
    // Ray casts of the sight test; the agent runtime's when none is given, none: nothing blocks.
    void SetRayCaster(engine::RayCaster* caster) { rayCaster_ = caster; }

    // One pass of the target routine (run every frame).
    void UpdateTarget();
    // Visible, recoverable candidates at the agent's height, as (option, index).
    std::vector<CheckpointRef> FindCandidates();
    // Picks the target from candidates: per option the checkpoint furthest ahead (wrapping around
    // the option's start when the candidates span more than half of it), then the option whose
    // pick lies at the smallest angle from the agent's forward direction.
    std::optional<CheckpointRef> ChooseTarget(const std::vector<CheckpointRef>& candidates);
    std::array<float, kObservationCount> ComputeObservations() const;
    // The action callback with two branches of size 3 (steering, throttle).
    void TakeDecision(int32_t steering, int32_t throttle);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void collectObservations(engine::VectorSensor& sensor) override;
    void onActionReceived(const engine::ActionBuffers& actions) override;
    void heuristic(engine::ActionBuffers& actionsOut) override;
    void onEpisodeBegin() override;
    void AppendDevReport(std::vector<std::pair<std::string, std::string>>& pairs) const override;

protected:
    glm::vec3 AgentPosition() const;
    glm::vec3 AgentForward() const;
    const KiCheckpoint* CheckpointAt(const CheckpointRef& ref) const;
    bool InSight(const glm::vec3& from, const glm::vec3& to, float distance);
    bool TargetStillValid();
    void EndWithStatistics(float finished, float tooFar, float maxSteps);
    float DistanceToTarget() const;
    engine::Task EpisodeBegin();

private:
    engine::RayCaster* rayCaster_ = nullptr;
    bool targetRoutineRunning_ = false;
    std::optional<double> firstTargetTime_;
};
