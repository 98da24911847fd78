/*
 * Trains a policy by scoring noisy variants of its parameters and stepping toward the noise that
 * scored better. The constructor builds one environment and one scratch policy per worker, and
 * parallelFor lends them to the jobs of runGeneration and evaluate. parameters_ is the vector the
 * optimiser works on; policy_ is brought back in line with it after each update. train repeats
 * runGeneration and writes checkpoints, while restore swaps in a saved state once it has been
 * checked against this trainer.
 */
#include "engine/ml/trainer/EvolutionStrategies.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/ml/Gaussian.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/RankShaping.h"
#include "engine/ml/trainer/SeedMix.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

constexpr std::string_view kCheckpointFormat = "tiltrally-es-checkpoint";
constexpr int kCheckpointVersion = 1;
// Stream tags, so noise and episode seeds never coincide.
constexpr uint64_t kNoiseStream = 1;
// Changing either tag changes the derived seeds, and with them the result of a given seed.
constexpr uint64_t kEpisodeStream = 2;

}  // namespace

std::string formatProgressLine(const GenerationReport& r) {
    return fmt::format("generation {}  centre {:.4f}  mean {:.4f}  best {:.4f}  worst {:.4f}  episodes {}  {:.3f} s  "
                       "{:.0f} episodes/s",
                       r.generation, r.centreReward, r.meanReward, r.bestReward, r.worstReward, r.episodes, r.seconds,
                       r.episodesPerSecond);
}

EvolutionStrategies::EvolutionStrategies(EsConfig config, PolicyModel initial, EnvironmentFactory factory)
    : config_(std::move(config)), policy_(std::move(initial)) {
    if (config_.pairsPerGeneration < 1) throw std::invalid_argument("evolution strategies: need at least one pair");
    if (config_.episodesPerCandidate < 1)
        throw std::invalid_argument("evolution strategies: need at least one episode per candidate");
    // Written as a negation so that NaN is rejected as well.
    if (!(config_.noiseStdDev > 0.0f)) throw std::invalid_argument("evolution strategies: noise must be positive");
    if (!factory) throw std::invalid_argument("evolution strategies: no environment factory");
    parameters_ = policy_.network().parameters();
    adam_ = Adam(config_.adam, parameters_.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    threads_ = config_.threads > 0 ? config_.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 0; t < threads_; ++t) {
        environments_.push_back(factory());
        if (!environments_.back()) throw std::invalid_argument("evolution strategies: the factory made no environment");
        workerPolicies_.push_back(policy_);
    }
    updateProvenance(0.0);
}

// Workers draw indices from a shared counter, so which worker runs an index, and when, varies
// between runs. A job must therefore write its result to a slot chosen by index, and must not let
// it depend on what the worker's policy held before. The calling thread acts as worker 0, so one
// thread or one job starts no extra threads.
void EvolutionStrategies::parallelFor(int count,
                                      const std::function<void(int, TrainingEnvironment&, PolicyModel&)>& job) {
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&](int worker) {
        try {
            for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
                job(i, *environments_[static_cast<size_t>(worker)], workerPolicies_[static_cast<size_t>(worker)]);
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is stored
            // here. Only the first one is kept.
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            next = count;  // the others stop at their next pick
        }
    };
    const int used = std::min(threads_, count);
    std::vector<std::thread> workers;
    for (int w = 1; w < used; ++w) workers.emplace_back(work, w);
    work(0);
    for (auto& t : workers) t.join();
    // Rethrown only after the joins, because the workers use this function's locals by reference.
    if (failure) std::rethrow_exception(failure);
}

GenerationReport EvolutionStrategies::runGeneration() {
    const auto started = std::chrono::steady_clock::now();
    const int pairs = config_.pairsPerGeneration;
    const size_t params = parameters_.size();
    const uint64_t g = static_cast<uint64_t>(generation_);

    // One row of params values per pair, filled before the workers start, which then only read it.
    std::vector<float> noise(static_cast<size_t>(pairs) * params);
    for (int i = 0; i < pairs; ++i) {
        // Each pair has its own generator, so its noise does not depend on how many pairs come
        // before it.
        Random random(mixSeed(config_.seed, {kNoiseStream, g, static_cast<uint64_t>(i)}));
        float* row = noise.data() + static_cast<size_t>(i) * params;
        for (size_t j = 0; j < params; ++j) row[j] = static_cast<float>(gaussian(random));
    }
    // The seeds leave out the candidate index: all candidates face the same episodes, and their
    // scores differ through their parameters rather than through luck of the draw.
    std::vector<uint64_t> episodeSeeds;
    for (int e = 0; e < config_.episodesPerCandidate; ++e)
        episodeSeeds.push_back(mixSeed(config_.seed, {kEpisodeStream, g, static_cast<uint64_t>(e)}));

    // Candidates 2i and 2i + 1 are the pair i (plus and minus); the last one is the unperturbed policy.
    const int candidates = 2 * pairs + 1;
    std::vector<double> fitness(static_cast<size_t>(candidates), 0.0);
    const float sigma = config_.noiseStdDev;
    parallelFor(candidates, [&](int c, TrainingEnvironment& env, PolicyModel& candidate) {
        std::vector<float> theta = parameters_;
        if (c < 2 * pairs) {
            // Candidate 5, for example, is pair 5 / 2 = 2 with the minus sign; candidate 4 uses
            // the same row with plus.
            const float sign = (c % 2 == 0) ? sigma : -sigma;
            const float* row = noise.data() + static_cast<size_t>(c / 2) * params;
            for (size_t j = 0; j < params; ++j) theta[j] += sign * row[j];
        }
        candidate.mutableNetwork().setParameters(theta);
        double total = 0.0;
        for (uint64_t seed : episodeSeeds) total += env.runEpisode(candidate, seed).reward;
        fitness[static_cast<size_t>(c)] = total / static_cast<double>(episodeSeeds.size());
    });

    // The last slot, the unperturbed policy, stays out of the ranking and the gradient; it is only
    // reported.
    const std::span<const double> population(fitness.data(), static_cast<size_t>(2 * pairs));
    const std::vector<double> shaped = centredRanks(population);
    std::vector<double> gradient(params, 0.0);
    for (int i = 0; i < pairs; ++i) {
        // The minus candidate's noise is the negated row, so the two contributions a * row and b *
        // -row fold into (a - b) * row. A pair with equal shaped scores says nothing about
        // direction and is skipped.
        const double weight = shaped[static_cast<size_t>(2 * i)] - shaped[static_cast<size_t>(2 * i + 1)];
        if (weight == 0.0) continue;
        const float* row = noise.data() + static_cast<size_t>(i) * params;
        for (size_t j = 0; j < params; ++j) gradient[j] += weight * row[j];
    }
    // Adam minimises: the loss gradient is the negated reward gradient plus the weight decay.
    const double scale = 1.0 / static_cast<double>(2 * pairs);
    for (size_t j = 0; j < params; ++j)
        gradient[j] = -gradient[j] * scale + static_cast<double>(config_.weightDecay) * parameters_[j];
    // The step changes parameters_ in place, so the network must be set again afterwards or
    // policy_ would keep the old weights.
    adam_.step(parameters_, gradient);
    policy_.mutableNetwork().setParameters(parameters_);

    // Raised only after the seeds were derived: the first generation draws its noise with 0 and is
    // reported as 1.
    ++generation_;
    // The centre's episodes count too: the defaults give (2 * 32 + 1) * 4 = 260 per generation.
    const int64_t ran = static_cast<int64_t>(candidates) * config_.episodesPerCandidate;
    episodes_ += ran;
    GenerationReport report;
    report.generation = generation_;
    report.centreReward = fitness.back();
    double sum = 0.0;
    for (double f : population) sum += f;
    report.meanReward = sum / static_cast<double>(population.size());
    report.bestReward = *std::max_element(population.begin(), population.end());
    report.worstReward = *std::min_element(population.begin(), population.end());
    report.episodes = episodes_;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.episodesPerSecond = report.seconds > 0.0 ? static_cast<double>(ran) / report.seconds : 0.0;
    updateProvenance(report.centreReward);
    return report;
}

const PolicyModel& EvolutionStrategies::train(int generations,
                                              const std::function<void(const GenerationReport&)>& onGeneration) {
    for (int i = 0; i < generations; ++i) {
        const GenerationReport report = runGeneration();
        if (onGeneration) onGeneration(report);
        // Tests the total generation count, not this call's index: resumed at 25 with
        // checkpointEvery 10, the first checkpoint comes at 30.
        if (config_.checkpointEvery > 0 && !config_.checkpointPath.empty() &&
            generation_ % config_.checkpointEvery == 0)
            saveCheckpoint(config_.checkpointPath);
    }
    return policy_;
}

// All workers run the caller's policy at the same time and leave their scratch copies alone. These
// episodes are not added to episodes_, and asking for none gives 0.
double EvolutionStrategies::evaluate(const PolicyModel& policy, uint64_t seed, int episodes) {
    if (episodes <= 0) return 0.0;
    std::vector<double> rewards(static_cast<size_t>(episodes), 0.0);
    parallelFor(episodes, [&](int e, TrainingEnvironment& env, PolicyModel&) {
        rewards[static_cast<size_t>(e)] = env.runEpisode(policy, mixSeed(seed, {static_cast<uint64_t>(e)})).reward;
    });
    double sum = 0.0;
    for (double r : rewards) sum += r;
    return sum / episodes;
}

// Rewrites the run's details in policy_, so it has to follow each change of generation_ or
// episodes_. The reward figure is left out until a generation has run, since the constructor has
// only a placeholder 0 to pass.
void EvolutionStrategies::updateProvenance(double centreReward) {
    PolicyProvenance& p = policy_.mutableProvenance();
    p.seed = config_.seed;
    p.codeRevision = config_.codeRevision;
    p.trainer = "evolution-strategies";
    p.figures["generations"] = generation_;
    p.figures["episodes"] = static_cast<double>(episodes_);
    p.figures["pairsPerGeneration"] = config_.pairsPerGeneration;
    p.figures["episodesPerCandidate"] = config_.episodesPerCandidate;
    p.figures["noiseStdDev"] = config_.noiseStdDev;
    p.figures["learningRate"] = config_.adam.learningRate;
    p.figures["weightDecay"] = config_.weightDecay;
    if (generation_ > 0) p.figures["lastCentreReward"] = centreReward;
}

// The noise generators need no saving, as each generation derives them afresh from the seed and
// its number. Optimiser settings are not stored as trainer state: restore uses those of its own
// config, so an exact continuation needs the same config.
nlohmann::ordered_json EvolutionStrategies::checkpoint() const {
    nlohmann::ordered_json j;
    j["format"] = kCheckpointFormat;
    j["version"] = kCheckpointVersion;
    j["seed"] = config_.seed;
    j["generation"] = generation_;
    j["episodes"] = episodes_;
    j["adamStep"] = adam_.stepCount();
    j["adamFirstMoment"] = adam_.firstMoment();
    j["adamSecondMoment"] = adam_.secondMoment();
    j["policy"] = PolicyFile::toJson(policy_);
    return j;
}

void EvolutionStrategies::saveCheckpoint(const std::filesystem::path& file) const {
    storage::writeFileAtomic(file, checkpoint().dump() + "\n");
}

void EvolutionStrategies::restore(const nlohmann::json& j, std::string_view source) {
    // Throws runtime_error, which neither handler below catches, so a message made here is not
    // wrapped a second time.
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error(fmt::format("trainer checkpoint \"{}\": {}", source, problem));
    };
    try {
        if (!j.is_object() || j.value("format", "") != kCheckpointFormat) fail("not a trainer checkpoint");
        if (j.at("version").get<int>() != kCheckpointVersion) fail("unknown version");
        // Another seed would continue with different noise and episodes than the saved run.
        if (j.at("seed").get<uint64_t>() != config_.seed)
            fail(fmt::format("made with seed {}, this trainer runs seed {}", j.at("seed").get<uint64_t>(),
                             config_.seed));
        PolicyModel policy = PolicyFile::parse(j.at("policy"), source);
        if (policy.network().parameterCount() != policy_.network().parameterCount() ||
            policy.actionShape() != policy_.actionShape() || policy.observationSize() != policy_.observationSize())
            fail("its policy has another shape than the trainer's");
        // The saved state is first built in locals; a failure up to the counter check leaves the
        // trainer as it was.
        Adam adam(config_.adam, parameters_.size());
        adam.restore(j.at("adamStep").get<int64_t>(), j.at("adamFirstMoment").get<std::vector<double>>(),
                     j.at("adamSecondMoment").get<std::vector<double>>());
        const int generation = j.at("generation").get<int>();
        const int64_t episodes = j.at("episodes").get<int64_t>();
        if (generation < 0 || episodes < 0) fail("negative counters");
        policy_ = std::move(policy);
        parameters_ = policy_.network().parameters();
        adam_ = std::move(adam);
        generation_ = generation;
        episodes_ = episodes;
        // Replaces the saved provenance with this trainer's revision and settings, but carries
        // over the last centre reward, which cannot be worked out from the state.
        updateProvenance(policy_.provenance().figures.contains("lastCentreReward")
                             ? policy_.provenance().figures.at("lastCentreReward")
                             : 0.0);
    } catch (const nlohmann::json::exception& e) {
        // Missing keys and values of the wrong type end up here, through at() and get().
        fail(e.what());
    } catch (const std::invalid_argument& e) {
        // Adam::restore reports moments of the wrong length this way; callers see the same
        // exception type as for other bad checkpoints.
        fail(e.what());
    }
}

// Unreadable JSON is reported under the file's name, as restore does for bad content.
void EvolutionStrategies::loadCheckpoint(const std::filesystem::path& file) {
    auto text = storage::readFile(file);
    if (!text) throw std::runtime_error(fmt::format("trainer checkpoint \"{}\": no such file", file.string()));
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("trainer checkpoint \"{}\": not valid JSON: {}", file.string(), e.what()));
    }
    restore(j, file.string());
}

}  // namespace engine
