/*
 * Drives an opponent car by discrete decisions, from a policy or from the keys, and scores them in
 * training. A decision passes through onActionReceived to TakeDecision, which stores steering and
 * throttle; onFrame hands the stored pair to the car every frame until the next decision replaces
 * it. In training TakeDecision also adds the reward and keeps the episode's counters, which
 * EndOfEpisode reports and onEpisodeBegin clears. Wall contacts arrive on their own and wait in
 * wallCollisionFlag for the next decision.
 */
#include "prototypes/EnemyKiV7.h"

#include <cmath>

#include "core/BezierCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/physics/Collision.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/EarlierKeys.h"

EnemyKiV7::EnemyKiV7() : _specs(EnemyKiV7Specs::Load()) {}

// Fills in only what the parameters leave open: two branches of three choices, steering and
// throttle, and the two values that collectObservations writes.
void EnemyKiV7::onCreate() {
    engine::BehaviourParameters& params = behaviourParameters();
    if (params.actionShape().discreteBranches.empty()) params.setActionShape(engine::ActionShape{{3, 3}, 0});
    if (params.vectorObservationSize() == 0) params.setVectorObservationSize(2);
}

void EnemyKiV7::onStart() {
    // In the other modes the behaviour type already set in the parameters stays.
    if (_kiMode != KiMode::INFERENCE) return;
    if (brain) {
        setModel(kBehaviourName, brain);
        behaviourParameters().setBehaviourType(engine::BehaviourType::InferenceOnly);
    } else {
        engine::Log::warning("EnemyKiV7: no model for \"{}\"; it drives by its heuristic, the driving keys", kBehaviourName);
        behaviourParameters().setBehaviourType(engine::BehaviourType::HeuristicOnly);
    }
}

void EnemyKiV7::onFrame() {
    // The throttle goes first, the steering second.
    if (_enemyControlKi) _enemyControlKi->SetInputKi(_verticalInput, _horizontalInput, 0);
}

bool EnemyKiV7::OnAsphalt() const {
    return _enemyControlKi &&
           _enemyControlKi->physicsState.currentDrivingSurface == VehicleCollisionTools::DrivingSurface::Asphalt;
}

// The driving model's forward speed of its last step.
float EnemyKiV7::ForwardSpeed() const { return _enemyControlKi ? _enemyControlKi->GetForwardSpeed() : 0.0f; }

std::array<float, 2> EnemyKiV7::ComputeObservations() const {
    const float maxSpeed = _enemyControlKi ? _enemyControlKi->GetMaxSpeedForward() : 0.0f;
    // A top speed of 0, which also stands for a missing car, gives 0 instead of a division by
    // zero.
    const std::array<float, 2> o{maxSpeed == 0.0f ? 0.0f : ForwardSpeed() / maxSpeed, OnAsphalt() ? 1.0f : 0.0f};
    if (showNormalizedSpeedDebugMessage) engine::Log::info("Normalized Speed:{}", o[0]);
    if (showIfCurrentlyDrivingOnAsphalt) engine::Log::info("Currently Driving on Asphalt: {}", o[1] != 0.0f);
    return o;
}

void EnemyKiV7::collectObservations(engine::VectorSensor& sensor) {
    const auto o = ComputeObservations();
    sensor.addObservation(o[0]);
    sensor.addObservation(o[1] != 0.0f);
}

// Scores one decision: the cube of speed over target speed when rolling forward on asphalt, a
// penalty off it, both divided by decisionsPerEpisode. With a top speed of 60 and a difference of
// 10 the target is 50, so speed 25 earns 0.125 / decisionsPerEpisode and speed 50 earns 1 /
// decisionsPerEpisode. Standing or rolling back on asphalt earns nothing.
float EnemyKiV7::DecisionReward() {
    const auto per = static_cast<float>(_specs.decisionsPerEpisode);
    float reward = 0.0f;
    const float forward = ForwardSpeed();
    if (OnAsphalt() && forward > 0.0f) {
        const float scale = (_enemyControlKi ? _enemyControlKi->GetMaxSpeedForward() : 0.0f) -
                            static_cast<float>(_specs.differenceMaxToTargetSpeed);
        if (scale > 0.0f) {
            reward += std::pow(forward / scale, 3.0f) / per;
        } else if (!warnedSpeedScale_) {
            // A car whose top speed is at or under the difference has no target speed to scale by.
            engine::Log::warning("EnemyKiV7: top speed {} is not above differenceMaxToTargetSpeed {}; the speed reward is 0",
                                 _enemyControlKi ? _enemyControlKi->GetMaxSpeedForward() : 0.0f,
                                 _specs.differenceMaxToTargetSpeed);
            warnedSpeedScale_ = true;
        }
    } else if (!OnAsphalt()) {
        reward -= _specs.notOnAsphaltPenaltyFactor / per;
    }
    // Not divided by the episode length: a decision with a wall hit pays the full penalty.
    if (wallCollisionFlag) reward -= _specs.wallCollisionPenalty;
    return reward;
}

void EnemyKiV7::onActionReceived(const engine::ActionBuffers& actions) {
    if (actions.discrete.size() < 2) return;
    TakeDecision(actions.discrete[0], actions.discrete[1]);
}

void EnemyKiV7::TakeDecision(int32_t steering, int32_t throttle) {
    // The choices 0, 1, 2 become -1, 0, 1.
    _horizontalInput = steering - 1;
    _verticalInput = throttle - 1;
    if (_kiMode != KiMode::TRAINING) return;
    // Must come before the flag is cleared below, since DecisionReward reads it.
    addReward(DecisionReward());
    if (OnAsphalt()) ++stepsOnAsphalt;
    if (wallCollisionFlag) {
        wallCollisionFlag = false;
        ++collisionsWithWall;
    }
    ++numberOfVelocityMeasurements;
    // A running mean without a stored sum: speeds 10 and 20 give 10, then 10 + (20 - 10) / 2 = 15.
    // The count is raised first, so the divisor is at least 1.
    averageVelocity += (ForwardSpeed() - averageVelocity) / static_cast<float>(numberOfVelocityMeasurements);
    if (decisionCounter == _specs.decisionsPerEpisode) EndOfEpisode();
    ++decisionCounter;
}

void EnemyKiV7::EndOfEpisode() {
    // The episode ends on the decision that finds the counter at its limit, after that decision was
    // counted: the per-step figures divide by the decisions counted (one more than the counter), or a
    // car that never left the asphalt would read 100.1 % on it.
    const float a = numberOfVelocityMeasurements > 0 ? static_cast<float>(numberOfVelocityMeasurements) : 1.0f;
    const glm::vec3 carPosition =
        _enemyControlKi ? _enemyControlKi->object().transform().position() : object().transform().position();
    // Without a curve the driven distance is reported as 0.
    const float driven = BezierCurve ? BezierCurve->EstimateLengthBetweenPositions(startPosition, carPosition) : 0.0f;
    const float wallPerStep = static_cast<float>(collisionsWithWall) / a;
    // A share from 0 to 1, also where it is reported as a percentage: 150 of 200 decisions give
    // 0.75.
    const float onAsphalt = static_cast<float>(stepsOnAsphalt) / a;
    // The statistics need a runtime; the log text below is written without one too.
    if (auto* runtime = engine().findSystem<engine::AgentRuntime>()) {
        engine::StatsRecorder& stats = runtime->stats();
        stats.add("Custom/CollisionsWithWallPerStep", wallPerStep);
        stats.add("Custom/CollisionsWithWallTotal", collisionsWithWall);
        stats.add("Custom/AverageVelocity", averageVelocity);
        stats.add("Custom/DrivenDistance", driven);
        stats.add("Custom/DrivenDistancePerDecisionStep", driven / a);
        stats.add("Custom/PercentageOnAsphalt", onAsphalt);
    }
    engine::Log::info(
        "Ending Episode.\n Reward: {}\n DrivenDistance: {}\n DrivenDistancePerDecisionStep: {}\n PercentageOnAsphalt: "
        "{}\n CollisionsWithWallPerStep: {}\n CollisionsWithWall Total: {}\n Average Velocity: {}",
        cumulativeReward(), driven, driven / a, onAsphalt, wallPerStep, collisionsWithWall, averageVelocity);
    // Comes last, because the figures above belong to the ended episode and onEpisodeBegin resets
    // the counters and moves the car.
    endEpisode();
}

void EnemyKiV7::heuristic(engine::ActionBuffers& actionsOut) {
    using engine::Key;
    if (actionsOut.discrete.size() < 2) return;
    // D wins over A, and S over W in the next line; 1 is neutral, because TakeDecision subtracts
    // 1.
    actionsOut.discrete[0] = EarlierKeys::held(Key::D) ? 2 : EarlierKeys::held(Key::A) ? 0 : 1;
    actionsOut.discrete[1] = EarlierKeys::held(Key::S) ? 0 : EarlierKeys::held(Key::W) ? 2 : 1;
}

void EnemyKiV7::onEpisodeBegin() {
    // Outside training an episode start neither clears the counters nor moves the car.
    if (_kiMode != KiMode::TRAINING) return;
    decisionCounter = 0;
    collisionsWithWall = 0;
    stepsOnAsphalt = 0;
    averageVelocity = 0.0f;
    numberOfVelocityMeasurements = 0;
    wallCollisionFlag = false;
    if (_enemyControlKi && _enemyControlKi->rigidbody) _enemyControlKi->Respawn(startPosition, startRotation);
}

void EnemyKiV7::onContactBegin(const engine::Collision& collision) { OnCollisionEnterBridge(collision); }

void EnemyKiV7::OnCollisionEnterBridge(const engine::Collision& collision) {
    // Only raises a flag, so several wall contacts between two decisions cost one penalty and
    // count as one collision.
    if (collision.tag() == "Wall") wallCollisionFlag = true;
}
