// A small control task for proving the trainer: a point mass in a plane must reach a target
// 1 m away in a random direction and stay there. Observations: the target's offset from the
// point (x, y, metres) and the point's velocity (x, y, m/s). Actions: two branches of three
// choices, the push along x and along y (0: -1, 1: none, 2: +1). Reward: minus the distance to
// the target (metres) times the step (seconds), summed over the episode.
#pragma once

#include <cstdint>

#include "engine/ml/ActionBuffers.h"
#include "engine/ml/Mlp.h"
#include "engine/ml/trainer/TrainingEnvironment.h"

namespace engine {

class PointMassTask : public TrainingEnvironment {
public:
    static constexpr int kObservations = 4;
    static ActionShape actionShape() { return ActionShape{{3, 3}, 0}; }

    int steps = 100;              // per episode
    float stepSeconds = 0.05f;    // seconds
    float push = 4.0f;            // m/s^2 per unit of action
    float drag = 1.0f;            // 1/s: velocity lost per second, as a fraction
    float targetDistance = 1.0f;  // metres

    struct Outcome {
        double reward = 0.0;
        float finalDistance = 0.0f;  // metres from the target at the end
    };
    Outcome simulate(const PolicyModel& policy, uint64_t episodeSeed);
    EpisodeResult runEpisode(const PolicyModel& policy, uint64_t episodeSeed) override;

private:
    MlpWorkspace workspace_;
    ActionBuffers actions_;
};

}  // namespace engine
