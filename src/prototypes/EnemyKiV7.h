// The V7 test agent: drives a bare opponent car for speed on asphalt, with two three-way actions
// (steering, throttle) and no drift. Trained in episodes of `decisionsPerEpisode` decisions from a
// fixed start pose; wall contacts (its own, or relayed by the body's ColliderBridgeToKI) cost.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ml/Agent.h"
#include "opponents/KiMode.h"
#include "prototypes/ColliderBridgeClientIF.h"
#include "prototypes/EnemyKiV7Specs.h"

class BezierCurve;
class EnemyControlKi;

namespace engine {
class PolicyModel;
}

class EnemyKiV7 : public engine::Agent, public ColliderBridgeClientIF {
public:
    static constexpr const char* kBehaviourName = "AgentV7";

    bool showNormalizedSpeedDebugMessage = false;
    bool showIfCurrentlyDrivingOnAsphalt = false;
    KiMode _kiMode = KiMode::INFERENCE;
    int32_t _verticalInput = 0;
    int32_t _horizontalInput = 0;
    EnemyControlKi* _enemyControlKi = nullptr;
    EnemyKiV7Specs _specs;
    int32_t decisionCounter = 0;
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1, 0, 0, 0};
    bool wallCollisionFlag = false;
    int32_t collisionsWithWall = 0;
    int32_t stepsOnAsphalt = 0;
    float averageVelocity = 0.0f;
    int32_t numberOfVelocityMeasurements = 0;
    const ::BezierCurve* BezierCurve = nullptr;  // the ideal line, for the driven distance
    std::shared_ptr<const engine::PolicyModel> brain;

    // Loads its tuning asset; throws EnemyKiV7SpecsError (or ResourceError) when refused.
    EnemyKiV7();
    explicit EnemyKiV7(EnemyKiV7Specs specs) : _specs(specs) {}

    std::array<float, 2> ComputeObservations() const;
    // The reward of one decision with the car as it is now.
    float DecisionReward();
    // The action callback with its two branches (steering, throttle), as the runtime calls it.
    void TakeDecision(int32_t steering, int32_t throttle);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void collectObservations(engine::VectorSensor& sensor) override;
    void onActionReceived(const engine::ActionBuffers& actions) override;
    void heuristic(engine::ActionBuffers& actionsOut) override;
    void onEpisodeBegin() override;
    void onContactBegin(const engine::Collision& collision) override;
    void OnCollisionEnterBridge(const engine::Collision& collision) override;
    void OnTriggerEnterBridge(engine::Collider&) override {}

private:
    bool OnAsphalt() const;
    float ForwardSpeed() const;
    void EndOfEpisode();
    bool warnedSpeedScale_ = false;
};
