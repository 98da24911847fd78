/*
 * Simulates one episode at a time: the seed fixes the target, then each step shows the policy the
 * current state, applies its push and charges for the remaining distance. runEpisode passes on the
 * reward from simulate. The workspace and action buffers are members reused between steps, so an
 * instance must not run two episodes at once.
 */
#include "engine/ml/trainer/PointMassTask.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/ml/PolicyModel.h"

namespace engine {

PointMassTask::Outcome PointMassTask::simulate(const PolicyModel& policy, uint64_t episodeSeed) {
    Random random(episodeSeed);
    const float angle = random.range(0.0f, 6.2831853f);
    const glm::vec2 target = targetDistance * glm::vec2(std::cos(angle), std::sin(angle));
    glm::vec2 position(0.0f);
    glm::vec2 velocity(0.0f);
    Outcome outcome;
    float observations[kObservations];
    for (int s = 0; s < steps; ++s) {
        const glm::vec2 offset = target - position;
        observations[0] = offset.x;
        observations[1] = offset.y;
        observations[2] = velocity.x;
        observations[3] = velocity.y;
        policy.decide(observations, actions_, workspace_);
        const glm::vec2 accel = push * glm::vec2(static_cast<float>(actions_.discrete[0] - 1),
                                                 static_cast<float>(actions_.discrete[1] - 1));
        // Velocity is updated before position. From rest, a full push with the defaults gives 0.2,
        // drag leaves 0.19, and the point moves 0.0095 m.
        velocity += accel * stepSeconds;
        velocity *= 1.0f - drag * stepSeconds;
        position += velocity * stepSeconds;
        // Measured after the move; never moving costs 1 * 0.05 * 100 = 5 with the defaults.
        outcome.reward -= static_cast<double>(glm::length(target - position) * stepSeconds);
    }
    outcome.finalDistance = glm::length(target - position);
    return outcome;
}

EpisodeResult PointMassTask::runEpisode(const PolicyModel& policy, uint64_t episodeSeed) {
    return {simulate(policy, episodeSeed).reward, steps};
}

}  // namespace engine
