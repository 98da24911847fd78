// The recovery agent's slot ("lostKIBrain"): six observations, two branches of three, episodes
// on the config's tracks, and after training the share of held-out episodes whose car reaches a
// first target on every evaluation track (tracks it did not train on).
#pragma once

#include "train/SlotTrainer.h"

namespace train {

SlotTask LostKiTask(const TrainingConfig& config);

// Held-out episodes of a policy on one track: how many reached a first target, and the mean game
// seconds until then of those that did.
struct FirstTargetFigures {
    int episodes = 0;
    int reached = 0;
    double meanFirstTarget_s = 0.0;
};
FirstTargetFigures MeasureFirstTargets(const engine::PolicyModel& policy, const TrackDirection& track, uint64_t seed,
                                       int episodes);

}  // namespace train
