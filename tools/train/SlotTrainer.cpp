/*
 * Turns a training configuration into a policy with its provenance. SlotTask::For chooses what the
 * slot trains, and TrainSlot runs the evolution strategy generation by generation, collecting
 * candidate snapshots and held-out rewards on the way. Afterwards it may swap the final policy for
 * a better scored candidate, and only then fills in the provenance, so the record describes the
 * policy that is returned. Held-out episodes use one seed derived from the config's, which makes
 * their rewards comparable between generations and with HeldOutReward.
 */
#include "train/SlotTrainer.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Sha256.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/EvolutionStrategies.h"
#include "engine/ml/trainer/SeedMix.h"
#include "opponents/MainKiSpecs.h"
#include "train/LostKiEpisodes.h"
#include "train/LostKiTask.h"

namespace train {
namespace {

constexpr uint64_t kHeldOutStream = 0x48454C44;  // apart from the core's noise and episode streams
constexpr int kPrefixGenerations = 10;

// Gives the command's standard output without trailing line ends. A pipe that cannot be opened
// gives an empty string, the same as a command that prints nothing.
std::string run(const char* command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command, "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

std::string ParameterSha256(const engine::PolicyModel& policy) {
    const std::vector<float> parameters = policy.network().parameters();
    std::vector<std::byte> bytes;
    bytes.reserve(parameters.size() * 4);
    for (float f : parameters) {
        const auto bits = std::bit_cast<uint32_t>(f);
        // The low byte goes first whatever the host's byte order, so 1.0f (0x3F800000) is hashed
        // as 00 00 80 3F. The hash compares bits, not values: 0.0 and -0.0 give different results.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>((bits >> (8 * i)) & 0xFF));
    }
    return engine::sha256Hex(bytes);
}

std::string CurrentCodeRevision() {
    const std::string head = run("git rev-parse --short=12 HEAD 2>/dev/null");
    if (head.empty()) return "unknown";
    // Untracked files are left out, so a new file that was never added does not mark the revision
    // as dirty.
    const std::string changes = run("git status --porcelain --untracked-files=no 2>/dev/null");
    return changes.empty() ? head : head + "-dirty";
}

uint64_t HeldOutSeed(uint64_t seed) { return engine::mixSeed(seed, {kHeldOutStream}); }

SlotTask SlotTask::For(const TrainingConfig& config) {
    // Any other slot name falls through to the opponents' task below.
    if (config.slot == kLostKiSlot) return LostKiTask(config);
    SlotTask task;
    task.observations = MainKi::kObservationCount;
    task.actions = engine::ActionShape{{3, 3, 2}, 0};
    const EpisodeSetup setup = config.Episodes();
    // One value shared by all environments: atGeneration stores it and each environment loads it
    // when an episode starts. It begins with generation 0's distance, so it is valid before the
    // first store.
    auto paidWithin = std::make_shared<std::atomic<float>>(config.PaidWithinAt(0));
    task.environments = [setup, paidWithin] { return std::make_unique<TrackTrainingEnvironment>(setup, paidWithin); };
    task.atGeneration = [config, paidWithin](int generation) { paidWithin->store(config.PaidWithinAt(generation)); };
    const MainKiSpecs specs = MainKiSpecs::Load();
    task.specs["numberOfFixedUpdatesBetweenDecisions"] = specs.numberOfFixedUpdatesBetweenDecisions;
    task.specs["distanceBetweenCheckpoints"] = specs.distanceBetweenCheckpoints;
    task.usesLevels = true;
    return task;
}

engine::PolicyModel TrainSlot(const TrainingConfig& config,
                              const std::function<void(const GenerationProgress&)>& onGeneration,
                              const std::function<void(const CandidateScore&, bool kept)>& onCandidate) {
    const auto started = std::chrono::steady_clock::now();
    const SlotTask task = SlotTask::For(config);
    engine::Random random(engine::mixSeed(config.seed, {0}));
    // Built even when an initial policy is configured, because its shape is what that policy is
    // checked against.
    engine::PolicyModel initial = engine::PolicyModel::createRandom(task.observations, config.hidden,
                                                                    engine::Activation::Tanh, task.actions, random);
    if (!config.initialPolicy.empty()) {
        const auto start = engine::PolicyFile::loadResource(config.initialPolicy);
        if (start->network().parameterCount() != initial.network().parameterCount() ||
            start->actionShape() != initial.actionShape() || start->observationSize() != initial.observationSize())
            throw ConfigError("config: initialPolicy \"" + config.initialPolicy + "\" has another network shape than hidden " +
                              nlohmann::json(config.hidden).dump());
        // Only the parameters are taken over; the provenance of the loaded policy is not.
        initial.mutableNetwork().setParameters(start->network().parameters());
    }
    engine::EsConfig es;
    es.seed = config.seed;
    es.pairsPerGeneration = config.pairs;
    es.episodesPerCandidate = config.episodes;
    es.noiseStdDev = config.noiseStdDev;
    es.adam.learningRate = config.learningRate;
    es.weightDecay = config.weightDecay;
    es.threads = config.threads;
    engine::EvolutionStrategies trainer(es, std::move(initial), task.environments);

    std::string prefixHash;
    double lastHeldOut = 0.0;
    bool heldOutRan = false;
    // A run shorter than ten generations takes its fingerprint at its end: with 4 generations,
    // after the fourth.
    const int prefixAt = std::min(kPrefixGenerations, config.generations);
    std::vector<std::pair<int, std::shared_ptr<const engine::PolicyModel>>> candidates;
    for (int g = 0; g < config.generations; ++g) {
        GenerationProgress progress;
        // Must come before runGeneration, whose episodes read the value set here. The number
        // passed counts from 0, while the checks below use the count of finished generations.
        if (task.atGeneration) task.atGeneration(g);
        progress.report = trainer.runGeneration();
        progress.totalGenerations = config.generations;
        if (trainer.generation() == prefixAt) prefixHash = ParameterSha256(trainer.policy());
        // A copy is kept, since the trainer's policy goes on changing in later generations.
        if (config.selection.IsCandidate(trainer.generation(), config.generations))
            candidates.emplace_back(trainer.generation(), std::make_shared<const engine::PolicyModel>(trainer.policy()));
        const bool last = trainer.generation() == config.generations;
        // With heldOutEvery 20 and 50 generations the reward is measured after 20, 40 and 50. Zero
        // switches it off, and testing that first keeps the modulo from dividing by zero.
        if (config.heldOutEvery > 0 && (trainer.generation() % config.heldOutEvery == 0 || last)) {
            lastHeldOut = trainer.evaluate(trainer.policy(), HeldOutSeed(config.seed), config.heldOutEpisodes);
            heldOutRan = true;
            progress.heldOut = lastHeldOut;
        }
        progress.elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (onGeneration) onGeneration(progress);
    }

    engine::PolicyModel policy = trainer.policy();
    std::optional<CandidateScore> kept;
    size_t candidateCount = 0, qualified = 0;
    // With one candidate or none there is nothing to choose: the last generation's policy stays
    // and no selection figures are written.
    if (candidates.size() > 1) {
        const std::vector<CandidateScore> scores = ScoreCandidates(config, candidates, trainer.threadCount());
        // The index is used for both scores and candidates, so the two lists must keep the same
        // order.
        const size_t pick = PickCandidate(scores);
        for (size_t i = 0; i < scores.size(); ++i) {
            if (scores[i].Qualified()) ++qualified;
            if (onCandidate) onCandidate(scores[i], i == pick);
        }
        candidateCount = scores.size();
        kept = scores[pick];
        // lastHeldOut belongs to the last generation's policy. When an earlier candidate wins, it
        // is measured again so that the recorded reward is that of the policy returned.
        if (candidates[pick].first != trainer.generation()) {
            policy = *candidates[pick].second;
            if (config.heldOutEvery > 0) {
                if (task.atGeneration) task.atGeneration(config.generations);
                lastHeldOut = trainer.evaluate(policy, HeldOutSeed(config.seed), config.heldOutEpisodes);
            }
        }
    }
    // This refers into the policy itself, so everything written through it below ends up in the
    // returned object.
    engine::PolicyProvenance& p = policy.mutableProvenance();
    p.trainer = "evolution-strategies";
    p.config = config.source.is_object() ? config.source : nlohmann::ordered_json::object();
    // The record describes the committed run, not its settings; kept out so remaking gives the same file.
    p.config.erase("recorded");
    // A config without a source object would leave the record empty, so at least the slot is
    // noted.
    if (!config.source.is_object()) p.config["slot"] = config.slot;
    p.tracks = config.TrackNames();
    if (task.usesLevels) p.levels = config.LevelNames();
    p.specs = task.specs;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Recorded values win over measured ones, so that remaking a committed policy does not change
    // its file with the machine or the day. The git commands run either way, as value_or evaluates
    // its argument first.
    p.codeRevision = config.recordedCodeRevision.value_or(CurrentCodeRevision());
    p.wallSeconds = config.recordedWallSeconds.value_or(std::round(wall));
    p.threads = config.recordedThreads.value_or(trainer.threadCount());
    if (heldOutRan) p.figures["heldOutReward"] = lastHeldOut;
    p.figures["heldOutEpisodes"] = config.heldOutEpisodes;
    if (kept) {
        p.figures["selectionCandidates"] = static_cast<double>(candidateCount);
        p.figures["selectionQualified"] = static_cast<double>(qualified);
        p.figures["selectedGeneration"] = kept->generation;
        // Rounded to six decimals, so 0.12345678 is stored as 0.123457; written only for a
        // candidate that qualified.
        if (kept->Qualified()) p.figures["selectedSmallestStep"] = std::round(kept->smallestStep * 1e6) / 1e6;
    }
    p.prefixGenerations = prefixAt;
    p.prefixSha256 = prefixHash;
    // Runs last, on the policy finally chosen; its time is not part of wallSeconds, which was
    // taken above.
    if (task.figures) task.figures(policy, p.figures);
    return policy;
}

double HeldOutReward(const TrainingConfig& config, const engine::PolicyModel& policy) {
    engine::EsConfig es;
    es.seed = config.seed;
    es.threads = config.threads;
    const SlotTask task = SlotTask::For(config);
    // Puts the shared settings at their state for the full generation count; otherwise the
    // episodes would be paid by generation 0's rule.
    if (task.atGeneration) task.atGeneration(config.generations);
    // No generation is run: the evaluator only supplies the threads and episodes for the policy
    // passed to evaluate.
    engine::EvolutionStrategies evaluator(es, policy, task.environments);
    return evaluator.evaluate(policy, HeldOutSeed(config.seed), config.heldOutEpisodes);
}

}  // namespace train
