// The trainer core: evolution strategies over a policy's parameters. Each generation draws
// antithetic pairs of Gaussian perturbations, runs every candidate on the same episode seeds on
// all worker threads, shapes the rewards into centred ranks, and moves the policy with Adam and
// weight decay. Every random draw comes from seeds derived from (seed, generation, index) and
// every sum runs in index order, so the same seed and code give the same policy bit for bit,
// whatever the number of threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ml/PolicyModel.h"
#include "engine/ml/trainer/Adam.h"
#include "engine/ml/trainer/TrainingEnvironment.h"

namespace engine {

struct EsConfig {
    uint64_t seed = 1;
    int pairsPerGeneration = 32;    // antithetic pairs: twice as many candidates
    int episodesPerCandidate = 4;   // on seeds shared by all candidates of a generation
    float noiseStdDev = 0.05f;      // perturbation size, in parameter units
    AdamSettings adam{};
    float weightDecay = 0.005f;     // L2 pull toward 0, added to the gradient
    int threads = 0;                // worker threads; 0 uses every core
    std::string codeRevision = "unknown";  // written into the policy's provenance
    // Every this many generations train() writes a checkpoint to checkpointPath (0: never).
    int checkpointEvery = 0;
    std::filesystem::path checkpointPath;
};

struct GenerationReport {
    int generation = 0;            // generations completed, this one included
    double centreReward = 0.0;     // the policy before this update, mean over the generation's episodes
    double meanReward = 0.0;       // over all candidates
    double bestReward = 0.0;
    double worstReward = 0.0;
    int64_t episodes = 0;          // run so far, all generations
    double seconds = 0.0;          // wall time of this generation
    double episodesPerSecond = 0.0;
};

// "generation 12  centre -1.234  mean -1.456  best -0.987  worst -3.210  episodes 6500  0.410 s  15873 episodes/s"
std::string formatProgressLine(const GenerationReport& report);

class EvolutionStrategies {
public:
    // Throws std::invalid_argument for a config without candidates or episodes, or no factory.
    EvolutionStrategies(EsConfig config, PolicyModel initial, EnvironmentFactory factory);

    GenerationReport runGeneration();
    // Runs `generations` more generations, reporting each, checkpointing as configured.
    const PolicyModel& train(int generations, const std::function<void(const GenerationReport&)>& onGeneration = {});

    // The current policy, its provenance filled in (seed, code revision, figures).
    const PolicyModel& policy() const { return policy_; }
    int generation() const { return generation_; }
    int64_t episodesRun() const { return episodes_; }
    int threadCount() const { return threads_; }

    // Mean reward of a policy over `episodes` episodes seeded from `seed`, on the worker threads.
    double evaluate(const PolicyModel& policy, uint64_t seed, int episodes);

    // The whole training state (policy, generation, optimiser); resuming from it continues exactly
    // as if training had never stopped.
    nlohmann::ordered_json checkpoint() const;
    void saveCheckpoint(const std::filesystem::path& file) const;
    // Throws std::runtime_error naming `source` for a checkpoint of another format, seed or network shape.
    void restore(const nlohmann::json& checkpoint, std::string_view source);
    void loadCheckpoint(const std::filesystem::path& file);

private:
    // Runs job(index, environment, workerPolicy) for every index in 0..count-1 on the workers.
    void parallelFor(int count, const std::function<void(int, TrainingEnvironment&, PolicyModel&)>& job);
    void updateProvenance(double centreReward);

    EsConfig config_;
    PolicyModel policy_;
    std::vector<float> parameters_;
    Adam adam_;
    int threads_ = 1;
    std::vector<std::unique_ptr<TrainingEnvironment>> environments_;
    std::vector<PolicyModel> workerPolicies_;
    int generation_ = 0;
    int64_t episodes_ = 0;
};

}  // namespace engine
