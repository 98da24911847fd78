// Picks the policy a run keeps among its candidates (see SelectionSettings): each candidate drives
// time trials on the config's tracks and levels, and the one whose levels part best is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ml/PolicyModel.h"
#include "opponents/AvailableKis.h"
#include "train/TrackEpisodes.h"
#include "train/TrainingConfig.h"

namespace train {

// One track and level of a candidate's trials.
struct LevelTrials {
    std::vector<double> lapTimes_s;  // every timed lap finished
    int drivenLaps = 0;              // out-laps included
    int respawns = 0;
    int lapRestarts = 0;
    int unfinished = 0;  // trials that did not finish every timed lap
};

struct CandidateScore {
    int generation = 0;
    // The smallest of previous level's mean lap / this level's - 1, over every track, the levels in
    // order of top speed.
    double smallestStep = 0.0;
    std::vector<std::vector<double>> meanLaps_s;  // [track][level]
    std::string fault;                            // why it does not qualify; empty when it does
    bool Qualified() const { return fault.empty(); }
};

// "MainKiMap005Dir1: candidate generation 60  smallest step +3.21 %  kept  laps 66.10 59.02 ... | 77.3 ..."
// (the mean laps per level, a track after another); a candidate that does not qualify says why.
std::string FormatCandidateLine(const std::string& label, const CandidateScore& score, bool kept);

// The config's levels, each once, slowest first.
std::vector<AvailableKis> SelectionLevels(const std::vector<AvailableKis>& levels);

// The config's tracks, each once, in their first order: a track listed twice is drawn twice as
// often in training, but its trials would be the same ones again.
std::vector<TrackDirection> SelectionTracks(const std::vector<TrackDirection>& tracks);

// Scores one candidate from its trials: trials[track][level], tracks and levels as SelectionTracks
// and SelectionLevels give them.
CandidateScore ScoreTrials(int generation, const std::vector<TrackDirection>& tracks, const std::vector<AvailableKis>& levels,
                           const std::vector<std::vector<LevelTrials>>& trials);

// The index of the kept candidate: the qualified one with the largest smallest step (the later
// one of equals), or the last when none qualifies. `scores` must not be empty.
size_t PickCandidate(const std::vector<CandidateScore>& scores);

// The trials' series of a run with this seed: apart from `train evaluate`'s and the training streams.
uint64_t ValidationSeries(uint64_t seed);

// Drives every candidate's trials on `threads` threads; the scores do not depend on their number.
std::vector<CandidateScore> ScoreCandidates(const TrainingConfig& config,
                                            const std::vector<std::pair<int, std::shared_ptr<const engine::PolicyModel>>>& candidates,
                                            int threads);

}  // namespace train
