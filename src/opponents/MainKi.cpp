/*
 * Links an opponent car to its learned policy. Physics steps count up to a decision request, the
 * observations describe the car relative to its route, and the chosen actions are stored as inputs
 * that each frame passes to the car. The route is a shared list of options, and the option and
 * target indices select the current checkpoint in it. Lookups return null for a missing route or a
 * bad index, and the code built on them falls back to zeros.
 */
#include "opponents/MainKi.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Angles.h"
#include "engine/ml/BehaviourParameters.h"
#include "opponents/EnemyControlKi.h"

namespace {

// A horizontal unit vector, or zero when the horizontal part is 1e-5 long or less.
glm::vec3 flatUnit(glm::vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    // The threshold avoids dividing by zero when two checkpoints coincide or lie straight above
    // each other.
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace

MainKi::MainKi() : Specs(MainKiSpecs::Load()) {}

void MainKi::onCreate() {
    // The agent's template declares its behaviour; an agent made without one still has its shape.
    engine::BehaviourParameters& params = behaviourParameters();
    // The branch sizes must fit TakeActions: three steering choices, three throttle choices and
    // two for drift, in that order.
    if (params.actionShape().discreteBranches.empty()) params.setActionShape(engine::ActionShape{{3, 3, 2}, 0});
    if (params.vectorObservationSize() == 0) params.setVectorObservationSize(kObservationCount);
}

void MainKi::SetKiCheckpoints(SharedRouteOptions routeOptions, int32_t optionIndex) {
    Checkpoints = std::move(routeOptions);
    CurrentOptionIndex = optionIndex;
}

const RouteOption* MainKi::CurrentOption() const {
    if (!Checkpoints || CurrentOptionIndex < 0 || static_cast<size_t>(CurrentOptionIndex) >= Checkpoints->size())
        return nullptr;
    const RouteOption& option = (*Checkpoints)[static_cast<size_t>(CurrentOptionIndex)];
    // Treating an empty option as none lets callers read element 0 and take a remainder by the
    // size without checking again.
    return option.empty() ? nullptr : &option;
}

const KiCheckpoint* MainKi::GetCurrentCheckpoint() const {
    const RouteOption* option = CurrentOption();
    if (!option || CurrentTargetCheckpointIndex < 0 || static_cast<size_t>(CurrentTargetCheckpointIndex) >= option->size())
        return nullptr;
    return &(*option)[static_cast<size_t>(CurrentTargetCheckpointIndex)];
}

float MainKi::CalculateDistanceToCurrentCheckpoint() const {
    const KiCheckpoint* target = GetCurrentCheckpoint();
    // A result of 0 can also mean that there is no target, so it doesn't prove arrival.
    return target ? glm::distance(AgentPosition(), target->position) : 0.0f;
}

int32_t MainKi::FindClosestCheckpoint() const {
    const RouteOption* option = CurrentOption();
    if (!option) return 0;
    const glm::vec3 p = AgentPosition();
    int32_t best = 0;
    float bestDistance = glm::distance(p, (*option)[0].position);
    for (size_t i = 1; i < option->size(); ++i) {
        const float d = glm::distance(p, (*option)[i].position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

float MainKi::SignedAngle(const glm::vec3& a, const glm::vec3& b) {
    return engine::math::signedAngle(a, b, glm::vec3(0, 1, 0));
}

glm::vec3 MainKi::AgentPosition() const { return object().transform().position(); }

std::array<float, MainKi::kObservationCount> MainKi::ComputeObservations() const {
    std::array<float, kObservationCount> o{};
    const RouteOption* option = CurrentOption();
    const KiCheckpoint* target = GetCurrentCheckpoint();
    if (!option || !target) return o;
    const float maxSpeed = enemyControlKi ? enemyControlKi->GetMaxSpeedForward() : 0.0f;
    // Without a car the maximum speed is 0, and the test skips the dereference of the null
    // pointer.
    o[0] = maxSpeed == 0.0f ? 0.0f : enemyControlKi->GetLocal_Velocity().z / maxSpeed;

    const glm::vec3 p = AgentPosition();
    // Distance in units of the configured checkpoint spacing: 30 m at a spacing of 20 gives 1.5.
    o[1] = glm::distance(p, target->position) / Specs.distanceBetweenCheckpoints;
    if (o[1] > 1.5f && Specs.observationLogOn)
        engine::Log::warning(
            "normalized Distance is greater than 1.5. This usually means the agent missed the checkpoint or the "
            "distanceBetweenCheckpoints isn't set correctly in the specs");

    const glm::vec3 forward = object().transform().forward();
    // The height is dropped so that slopes don't affect the steering angles.
    const glm::vec3 look(forward.x, 0.0f, forward.z);
    o[2] = SignedAngle(look, flatUnit(target->position - p)) / 180.0f;
    const auto size = static_cast<int64_t>(option->size());
    // Directions of five successive route segments, starting at the target and wrapping round.
    // With 10 checkpoints and target 8 they are 8-9, 9-0, 0-1, 1-2 and 2-3.
    for (int i = 0; i < 5; ++i) {
        const auto at = [&](int64_t k) -> const KiCheckpoint& { return (*option)[static_cast<size_t>(k % size)]; };
        const int64_t t = CurrentTargetCheckpointIndex + i;
        // Measured from the segment to the car's heading, whereas the target angle above runs from
        // the heading to the target, so the signs are opposite. A trained model depends on this
        // order.
        o[static_cast<size_t>(3 + i)] = SignedAngle(flatUnit(at(t + 1).position - at(t).position), look) / 180.0f;
    }
    if (Specs.observationLogOn)
        engine::Log::info("Observations: \nnormalizedSpeed: {}\nnormalizedAngleToCurrentCheckpoint: {}\nnormalizedDistance: {}",
                          o[0], o[2], o[1]);
    return o;
}

void MainKi::collectObservations(engine::VectorSensor& sensor) {
    for (float value : ComputeObservations()) sensor.addObservation(value);
}

// The target index, the inputs and the physics step counter carry over into the new episode.
void MainKi::onEpisodeBegin() {
    DecisionCounter = 0;
    NumberOfCheckpointsReached = 0;
    DecisionsSinceLastCheckpoint = 0;
    _episodeBeginCompleted = false;
}

void MainKi::onFrame() {
    // Repeats the last decision every frame, so the car keeps its inputs between decisions.
    if (enemyControlKi) enemyControlKi->SetInputKi(verticalInput, horizontalInput, driftInput);
}

void MainKi::onFixedStep() {
    ++_fixedUpdateCounter;
    const int32_t n = Specs.numberOfFixedUpdatesBetweenDecisions;
    // With n = 5 the requests fall on steps 5, 10, 15 and so on. The test for n > 0 also prevents
    // a remainder by zero.
    if (n > 0 && _fixedUpdateCounter % n == 0) requestDecision();
}

void MainKi::TakeActions(const engine::ActionBuffers& actions) {
    if (actions.discrete.size() < 3) return;  // a behaviour of another shape was refused when it was set
    // Choices 0, 1, 2 become -1, 0, 1. Actions {2, 0, 1} mean steering 1, throttle -1 and drift
    // on.
    horizontalInput = actions.discrete[0] - 1;
    verticalInput = actions.discrete[1] - 1;
    driftInput = actions.discrete[2];
}

void MainKi::KeyHeuristic(engine::ActionBuffers& actionsOut) {
    using engine::Key;
    const engine::Input* input = engine::Engine::hasCurrent() ? engine::Engine::current().findSystem<engine::Input>() : nullptr;
    // Without a running engine or an input system every key counts as released, which yields the
    // neutral choices 1, 1, 0.
    const auto held = [input](Key k) { return input && input->state().getKey(k); };
    if (actionsOut.discrete.size() < 3) return;
    // D wins when A is held too, and below S wins over W.
    actionsOut.discrete[0] = held(Key::D) ? 2 : held(Key::A) ? 0 : 1;
    actionsOut.discrete[1] = held(Key::S) ? 0 : held(Key::W) ? 2 : 1;
    actionsOut.discrete[2] = held(Key::Space) ? 1 : 0;
}
