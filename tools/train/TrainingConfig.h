// A slot's training settings (tools/train/configs/<slot>.json): what the policy trains on, the
// evolution-strategies settings and the fitness. Every member may be left out (the defaults
// below); an unknown member, slot, track or level is refused naming it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "train/TrackEpisodes.h"

namespace train {

// Exit code 2 in the tool: a bad slot, track, level, member or value.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The documented fitness rules.
//  "checkpoint-reward": the agent's own reward per crossing (the speed part only beyond 5 m of the point).
//  "checkpoint-reward-speed-everywhere": the same, with the speed part paid at every crossing and
//      an episode ended by dawdling or straying costing earlyEndPenalty x rewardMultiplier.
//  "checkpoint-reward-supervised": "checkpoint-reward-speed-everywhere", and an episode also ends,
//      with the same penalty, wherever a race's supervisor would respawn the car (its target
//      unchanged for more than 7 s; below 5 m/s for more than 6 s after it was once faster).
//  "checkpoints-per-second": a lap-time fitness with the supervised rule's ends. Nothing is paid
//      per crossing; an episode pays rewardMultiplier x goal / (seconds driven + missed x
//      earlyEndPenalty), its goal crossings per second with every crossing an early end missed
//      charged earlyEndPenalty seconds, and from generation paidWithinFrom on also every crossing
//      made more than paidWithin metres from the checkpoint's point (0: none), where a car may
//      pass beside the race's sensors. The penalty must be at least 1 s: a cheaper missed
//      crossing than the slowest level drives would make ending early pay. A policy from random
//      weights learns little with the reach from the start, so it may begin later.
inline constexpr const char* kFitnessWritten = "checkpoint-reward";
inline constexpr const char* kFitnessSpeedEverywhere = "checkpoint-reward-speed-everywhere";
inline constexpr const char* kFitnessSupervised = "checkpoint-reward-supervised";
inline constexpr const char* kFitnessPerSecond = "checkpoints-per-second";
inline constexpr double kPerSecondMinimumPenalty_s = 1.0;

// Which policy of a run is kept: the policies after generations from, from + every, ... and the
// last are candidates; each drives time trials as `train evaluate`'s (alone on the race scene, an
// out-lap and `laps` timed laps) on every track of the config at every level of it, `seeds` trials
// each, on a series of trials of its own drawn from the config's seed (never the evaluation's).
// The kept one is the candidate whose smallest level step (how much faster a level's mean lap is
// than the next slower level's, over every track) is largest; a lap restart, an unfinished trial
// or more than kSelectionRespawnsPerLap respawns per lap on any track and level disqualifies it,
// and with none qualified the last generation is kept. `every` 0: no selection, the last is kept.
struct SelectionSettings {
    int from = 0;
    int every = 0;
    int seeds = 12;
    int laps = 2;
    bool Enabled() const { return every > 0; }
    // Generation g (counted from 1) of a run of `generations`.
    bool IsCandidate(int generation, int generations) const {
        return generation == generations || (Enabled() && generation >= from && (generation - from) % every == 0);
    }
};
inline constexpr double kSelectionRespawnsPerLap = 0.2;

struct TrainingConfig {
    std::string slot;
    std::vector<TrackDirection> tracks;  // the slot's tracks unless given
    // Tracks the policy is judged on after training and never trained on (the recovery agent's).
    std::vector<TrackDirection> evaluationTracks;
    std::vector<AvailableKis> levels{AvailableKis::EASY, AvailableKis::MEDIUM, AvailableKis::HARD,
                                     AvailableKis::EXTREME, AvailableKis::IMPOSSIBLE};
    uint64_t seed = 1;
    int generations = 100;
    int pairs = 16;
    int episodes = 4;  // per candidate, shared by all candidates of a generation
    float noiseStdDev = 0.05f;
    float learningRate = 0.02f;
    float weightDecay = 0.005f;
    std::vector<int> hidden{16, 16};
    // A committed policy to go on from ("ML-KI/Brains/MainKiMap005Dir0"), instead of random weights
    // drawn from the seed; its network must have the hidden sizes above.
    std::string initialPolicy;
    std::string fitness = kFitnessSpeedEverywhere;
    int goalCrossings = 0;          // 0: the option's size - 1
    float paidWithin = 0.0f;        // metres, "checkpoints-per-second" only
    int paidWithinFrom = 0;         // the first generation (counted from 0) the reach holds in
    float earlyEndPenalty = 1.0f;   // x rewardMultiplier; seconds per missed crossing for "checkpoints-per-second"
    int threads = 4;
    int heldOutEvery = 10;          // generations between held-out figures (0: never)
    int heldOutEpisodes = 16;
    SelectionSettings selection;
    // The committed run's own record (code revision, wall time, threads): written into the policy
    // in place of this run's, so a remade file equals the committed one byte for byte.
    std::optional<std::string> recordedCodeRevision;
    std::optional<double> recordedWallSeconds;
    std::optional<int> recordedThreads;

    nlohmann::ordered_json source;  // the document as read (null without a file)

    // The slot's tracks and direction: MainKiMap005 Hills, BrisasCircuit, PellusCircuit; 006 Desert;
    // 007 Port; Dir0 normal, Dir1 reversed; lostKIBrain Hills and Desert, normal. Throws ConfigError
    // for another name.
    static std::vector<TrackDirection> SlotTracks(const std::string& slot);
    static TrainingConfig ForSlot(const std::string& slot);
    static TrainingConfig FromJson(const nlohmann::ordered_json& document, const std::string& source);
    static TrainingConfig Load(const std::string& file);

    // The episodes of generation 0 (see PaidWithinAt for later ones).
    EpisodeSetup Episodes() const;
    float PaidWithinAt(int generation) const;
    std::vector<std::string> TrackNames() const;
    std::vector<std::string> LevelNames() const;
};

AvailableMaps ParseTrack(const std::string& name);
AvailableKis ParseLevel(const std::string& name);
RaceDirection ParseDirection(const std::string& name);
std::string TrackDirectionName(const TrackDirection& track);

}  // namespace train
