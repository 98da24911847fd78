// What the trainer needs of a task: run one whole episode with a policy and report its reward.
// Each worker thread gets an environment of its own from the factory. An episode's result must
// depend only on the policy and the episode seed (no state carried over between episodes), which
// is what makes training reproducible however the episodes are spread over threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class PolicyModel;

struct EpisodeResult {
    double reward = 0.0;  // the episode's cumulative reward
    int steps = 0;
};

class TrainingEnvironment {
public:
    virtual ~TrainingEnvironment() = default;
    virtual EpisodeResult runEpisode(const PolicyModel& policy, uint64_t episodeSeed) = 0;
};

using EnvironmentFactory = std::function<std::unique_ptr<TrainingEnvironment>()>;

}  // namespace engine
