// The first test agent: drives a TEST_MoveCarKI with two continuous actions, rewarded for speed,
// an episode ending at a wall or after 3000 decisions. Without a model it drives by the input
// axes. Its ray sensor (on the same object) sees every layer but 8, 10 and 13.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ml/Agent.h"
#include "engine/physics/CharacterController.h"

class TEST_MoveCarKI;

namespace engine {
class RayPerceptionSensor;
}

class TEST_AgentV2 : public engine::Agent, public engine::ControllerColliderHitReceiver {
public:
    static constexpr int kStepsPerEpisode = 3000;

    TEST_MoveCarKI* _testMoveCarKi = nullptr;
    engine::RayPerceptionSensor* rayPerceptionSensor = nullptr;
    float timeScale = 1.0f;
    float verticalInput = 0.0f;
    float horizontalInput = 0.0f;
    int stepCounter = 0;
    float avgSpeed = 0.0f;
    int StepsPerEpisode = kStepsPerEpisode;
    bool collisionHappened = false;
    glm::quat startRotation{1, 0, 0, 0};
    glm::vec3 startPosition{0.0f};

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void collectObservations(engine::VectorSensor& sensor) override;
    void onActionReceived(const engine::ActionBuffers& actions) override;
    void heuristic(engine::ActionBuffers& actionsOut) override;
    void onEpisodeBegin() override;
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    float loggedHorizontal_ = 0.0f;
    float loggedVertical_ = 0.0f;
};
