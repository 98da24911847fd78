// Training episodes on the real tracks: each episode builds a fresh headless world (engine,
// physics, agent runtime) with the track's training scene and one training car, so an episode
// depends only on the policy and its seed, never on what its worker ran before.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/ml/trainer/TrainingEnvironment.h"
#include "opponents/AvailableKis.h"
#include "opponents/MainKiTraining.h"

namespace train {

struct TrackDirection {
    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    friend bool operator==(const TrackDirection&, const TrackDirection&) = default;
};

struct EpisodeSetup {
    std::vector<TrackDirection> tracks;    // drawn uniformly per episode
    std::vector<AvailableKis> levels;      // drawn uniformly per episode
    MainKiTraining::RewardRule rule{};     // how crossings are paid, where the goal is
};

// What one episode did, beyond its reward.
struct TrackEpisodeResult {
    double reward = 0.0;
    int fixedSteps = 0;
    int crossings = 0;
    MainKiTraining::EpisodeEnd end = MainKiTraining::EpisodeEnd::None;
    TrackDirection track;
    AvailableKis level = AvailableKis::HARD;
    std::string car;
};

// Runs one episode in a world of its own. Throws std::runtime_error naming the track when no
// episode can start there (no recoverable checkpoint, no car).
TrackEpisodeResult RunTrackEpisode(const EpisodeSetup& setup, const engine::PolicyModel& policy, uint64_t episodeSeed);

class TrackTrainingEnvironment : public engine::TrainingEnvironment {
public:
    // `paidWithin`, when given, replaces the rule's reach at every episode: the trainer changes it
    // between generations.
    explicit TrackTrainingEnvironment(EpisodeSetup setup, std::shared_ptr<const std::atomic<float>> paidWithin = nullptr)
        : setup_(std::move(setup)), paidWithin_(std::move(paidWithin)) {}
    engine::EpisodeResult runEpisode(const engine::PolicyModel& policy, uint64_t episodeSeed) override;

private:
    EpisodeSetup setup_;
    std::shared_ptr<const std::atomic<float>> paidWithin_;
};

}  // namespace train
