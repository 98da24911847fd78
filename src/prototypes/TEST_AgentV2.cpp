/*
 * Connects a learning agent to the car on the same object. A decision stores the two inputs and
 * books the reward, while onFrame passes the stored inputs to the car, so one decision drives
 * every frame until the next. A wall hit only sets a flag, which the following decision turns into
 * the end of the episode. Starting an episode puts the car back at the pose recorded in onStart.
 */
#include "prototypes/TEST_AgentV2.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/ml/RayPerceptionSensor.h"
#include "engine/physics/Collider.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/TEST_MoveCarKI.h"

void TEST_AgentV2::onCreate() {
    engine::BehaviourParameters& params = behaviourParameters();
    // Fills in defaults only where nothing is configured. onActionReceived needs two continuous
    // actions, and collectObservations adds exactly one value.
    if (params.actionShape().continuousSize == 0 && params.actionShape().discreteBranches.empty())
        params.setActionShape(engine::ActionShape{{}, 2});
    if (params.vectorObservationSize() == 0) params.setVectorObservationSize(1);
}

void TEST_AgentV2::onStart() {
    engine::Log::info("TEST_AgentV2 max step: {}", maxStep());
    // Applies to the engine's time as a whole, not just to this agent.
    engine().time().timeScale = timeScale;
    startPosition = transform().position();
    startRotation = transform().rotation();
    _testMoveCarKi = object().getComponent<TEST_MoveCarKI>();
    rayPerceptionSensor = object().getComponent<engine::RayPerceptionSensor>();
    if (rayPerceptionSensor)
        rayPerceptionSensor->rayLayerMask =
            engine::Layers::kAll & ~(engine::Layers::bit(8) | engine::Layers::bit(10) | engine::Layers::bit(13));
    if (!behaviourParameters().model()) {
        engine::Log::warning("TEST_AgentV2: no model; it drives by the input axes (heuristic)");
        behaviourParameters().setBehaviourType(engine::BehaviourType::HeuristicOnly);
    }
}

void TEST_AgentV2::onFrame() {
    if (_testMoveCarKi) _testMoveCarKi->processActions(verticalInput, horizontalInput);
}

void TEST_AgentV2::collectObservations(engine::VectorSensor& sensor) {
    const float maxSpeed = _testMoveCarKi ? _testMoveCarKi->maxSpeed : 0.0f;
    // Speed as a share of the maximum; 0 without a car or with a zero maximum, which avoids the
    // division.
    sensor.addObservation(maxSpeed == 0.0f ? 0.0f : _testMoveCarKi->currentSpeed / maxSpeed);
}

void TEST_AgentV2::onActionReceived(const engine::ActionBuffers& actions) {
    if (actions.continuous.size() < 2) return;
    verticalInput = actions.continuous[1];
    horizontalInput = actions.continuous[0];
    ++stepCounter;
    const float speed = _testMoveCarKi ? _testMoveCarKi->currentSpeed : 0.0f;
    // Running mean: speeds 10 and 20 give 10, then 15. As stepCounter restarts at 0, the first
    // decision of an episode overwrites the old mean.
    avgSpeed += (speed - avgSpeed) / static_cast<float>(stepCounter);
    // Tested before the reward, so the decision that follows a wall hit earns nothing.
    if (collisionHappened) {
        stepCounter = 0;
        endEpisode();
        return;
    }
    // Scaled so that a whole episode at maxSpeed adds up to 1; a negative speed costs reward.
    // Speed is 0 without a car, so the first test also guards the pointer.
    if (speed != 0.0f && _testMoveCarKi->maxSpeed != 0.0f)
        addReward(speed / (_testMoveCarKi->maxSpeed * static_cast<float>(StepsPerEpisode)));
    if (stepCounter >= StepsPerEpisode) {
        engine::Log::info("TEST_AgentV2 cumulative reward: {}", cumulativeReward());
        endEpisode();
    }
}

void TEST_AgentV2::heuristic(engine::ActionBuffers& actionsOut) {
    if (actionsOut.continuous.size() < 2) return;
    actionsOut.continuous[0] = EarlierKeys::axis("Horizontal");
    actionsOut.continuous[1] = EarlierKeys::axis("Vertical");
    // Logged when they change, not at every decision, so the log stays readable.
    if (actionsOut.continuous[0] != loggedHorizontal_ || actionsOut.continuous[1] != loggedVertical_) {
        loggedHorizontal_ = actionsOut.continuous[0];
        loggedVertical_ = actionsOut.continuous[1];
        engine::Log::info("Horizontal: {}", loggedHorizontal_);
        engine::Log::info("Vertical: {}", loggedVertical_);
    }
}

// Each start costs 1, as much as a full episode at maxSpeed earns. onStart must have stored the
// start pose before, or the car would land at the origin.
void TEST_AgentV2::onEpisodeBegin() {
    addReward(-1.0f);
    stepCounter = 0;
    collisionHappened = false;
    transform().setPositionAndRotation(startPosition, startRotation);
    if (_testMoveCarKi) _testMoveCarKi->currentSpeed = 0.0f;
}

void TEST_AgentV2::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (hit.collider && hit.collider->object().tag() == "Wall") collisionHappened = true;
}
