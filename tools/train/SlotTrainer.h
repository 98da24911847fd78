// Trains one policy slot from its configuration on the track worlds: the policy starts from the
// config's seed, every generation depends only on the seed and its number, and the result carries
// its provenance (config, tracks, levels, the tuning values its observations depend on, run record,
// figures and the fingerprint of the parameters after the first generations).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/ml/PolicyModel.h"
#include "engine/ml/trainer/TrainingEnvironment.h"
#include "train/CandidateSelection.h"
#include "train/TrainingConfig.h"
#include "train/TrainingProgress.h"

namespace train {

// The parameters as little-endian 32-bit floats, hashed.
std::string ParameterSha256(const engine::PolicyModel& policy);
// The checked-out commit, "-dirty" when tracked files differ from it; "unknown" outside a repository.
std::string CurrentCodeRevision();

// The seed of the held-out episodes, apart from every training episode's.
uint64_t HeldOutSeed(uint64_t seed);

// What a slot trains: its agent's shape, its episodes, the tuning its observations depend on and
// the figures measured on the trained policy (beyond the held-out reward).
struct SlotTask {
    int observations = 0;
    engine::ActionShape actions;
    engine::EnvironmentFactory environments;
    std::map<std::string, double> specs;
    bool usesLevels = false;  // the episodes draw opponent levels
    std::function<void(const engine::PolicyModel&, std::map<std::string, double>& figures)> figures;
    // Called before each generation (counted from 0) and, with the generation count, before the
    // final held-out figure: sets what changes between generations.
    std::function<void(int generation)> atGeneration;

    // The race opponents' slots, or the recovery agent's ("lostKIBrain").
    static SlotTask For(const TrainingConfig& config);
};

// With the config's selection the kept policy is the chosen candidate's (onCandidate hears every
// candidate's score, and whether it was kept); its provenance records which one and why.
engine::PolicyModel TrainSlot(const TrainingConfig& config,
                              const std::function<void(const GenerationProgress&)>& onGeneration = {},
                              const std::function<void(const CandidateScore&, bool kept)>& onCandidate = {});

// The mean reward of `policy` on the config's held-out episodes: the figure a run records.
double HeldOutReward(const TrainingConfig& config, const engine::PolicyModel& policy);

}  // namespace train
