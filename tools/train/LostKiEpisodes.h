// The recovery agent's training task: each episode builds a fresh headless world with a track's
// ground, its route options, the start transforms beside the road and one lost car whose `LostKI`
// trains (random start, random heading, the agent's own rewards and episode ends). The episode's
// reward is the agent's cumulative reward, so an episode depends only on the policy and its seed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ml/trainer/TrainingEnvironment.h"
#include "train/TrackEpisodes.h"

namespace train {

inline constexpr const char* kLostKiSlot = "lostKIBrain";

struct LostKiEpisodeResult {
    double reward = 0.0;
    int fixedSteps = 0;
    int decisions = 0;
    bool reachedTarget = false;  // passed its first target in the checkpoint's direction
    double firstTarget_s = -1.0;  // game seconds from the start of the world; -1 without
    TrackDirection track;
};

// Makes the per-track scenes known (once; call before episodes run on worker threads).
void RegisterLostKiScenes();
// Throws std::runtime_error naming the track when no car can be spawned there.
LostKiEpisodeResult RunLostKiEpisode(const std::vector<TrackDirection>& tracks, const engine::PolicyModel& policy,
                                     uint64_t episodeSeed);

class LostKiTrainingEnvironment : public engine::TrainingEnvironment {
public:
    explicit LostKiTrainingEnvironment(std::vector<TrackDirection> tracks) : tracks_(std::move(tracks)) {}
    engine::EpisodeResult runEpisode(const engine::PolicyModel& policy, uint64_t episodeSeed) override;

private:
    std::vector<TrackDirection> tracks_;
};

}  // namespace train
