// train: the opponents' policy tool.
//   train --slot S [--config F] --seed N --generations G [--pairs P --episodes E --threads T] --out F [--print-hash]
//       trains one policy slot on its tracks (the config's settings, overridden by the options given)
//   train evaluate [--policy F] --track T --direction D --difficulty K --laps L --seeds S [--driver policy|line|both] --json F
//       time trials of one car alone, driven by a policy or by the line-following script
//   train [--slot lostKIBrain] handset --out FILE   writes the hand-set stand-in policy (steer at the target,
//       full throttle), or the recovery agent's, which its training starts from
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "core/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/ml/PolicyFile.h"
#include "train/Evaluation.h"
#include "train/HandSetPolicy.h"
#include "train/LostKiEpisodes.h"
#include "train/SlotTrainer.h"
#include "train/TrainingConfig.h"
#include "train/TrainingProgress.h"

// Parses the options, then runs one of four paths: handset, evaluate, episode or, without a
// subcommand, training. Returns 0 on success, 2 for a bad setting and 1 for other failures;
// evaluate returns the evaluation's own result.
int main(int argc, char** argv) {
    CLI::App app{"train: makes the opponents' driving policies"};
    // None or one: training is what runs when no subcommand is named, so a missing one can't be an
    // error here.
    app.require_subcommand(0, 1);

    std::string slot, configFile, out;
    uint64_t seed = 0;
    int generations = 0, pairs = 0, episodes = 0, threads = 0;
    bool printHash = false;
    app.add_option("--slot", slot, "policy slot (MainKiMap005Dir0 ... MainKiMap007Dir1, lostKIBrain)");
    app.add_option("--config", configFile, "training configuration (tools/train/configs/<slot>.json)");
    // The option pointers are kept to tell "given" from "left out" later. The value can't show it,
    // since 0 is a valid seed.
    auto* seedOption = app.add_option("--seed", seed, "training seed");
    // These options are copied into the config after FromJson has done its checks, so the ranges
    // here repeat the ones it enforces and must change together with them.
    auto* generationsOption = app.add_option("--generations", generations, "generations to train")->check(CLI::Range(1, 100000));
    auto* pairsOption = app.add_option("--pairs", pairs, "antithetic pairs per generation")->check(CLI::Range(1, 4096));
    auto* episodesOption = app.add_option("--episodes", episodes, "episodes per candidate")->check(CLI::Range(1, 1024));
    auto* threadsOption = app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 256));
    app.add_option("--out", out, "policy file to write");
    app.add_flag("--print-hash", printHash, "print the final parameters' fingerprint (sha256 <hex>)");

    std::string handsetOut;
    CLI::App* handset = app.add_subcommand("handset", "write the hand-set stand-in policy (not trained)");
    handset->add_option("--out", handsetOut, "policy file to write")->required();

    train::EvaluationRequest evaluation;
    // Read as text and parsed after the command line, so a bad name raises the same ConfigError as
    // in a config file.
    std::string driver = "both", track, direction = "normal", difficulty = "HARD";
    CLI::App* evaluate = app.add_subcommand("evaluate", "time trials of one car alone on a track");
    evaluate->add_option("--policy", evaluation.policyFile, "policy file (default: the track's slot in KiBrains)");
    evaluate->add_option("--track", track, "track (Hills, Desert, Port, BrisasCircuit, PellusCircuit, Map_004)")->required();
    evaluate->add_option("--direction", direction, "normal or reversed");
    evaluate->add_option("--difficulty", difficulty, "EASY, MEDIUM, HARD, EXTREME or IMPOSSIBLE");
    evaluate->add_option("--laps", evaluation.laps, "timed laps after the out-lap")->check(CLI::Range(1, 100));
    evaluate->add_option("--seeds", evaluation.seeds, "time trials per driver (seed k: one car and tuning for both)")
        ->check(CLI::Range(1, 1000));
    evaluate->add_option("--driver", driver, "policy, line or both")->check(CLI::IsMember({"policy", "line", "both"}));
    evaluate->add_option("--json", evaluation.jsonFile, "result file");
    std::string episodePolicy;
    uint64_t episodeSeed = 1;
    int episodeCount = 1;
    CLI::App* episode = app.add_subcommand("episode", "run training episodes of a policy on a slot's tracks and print them");
    episode->add_option("--policy", episodePolicy, "policy file")->required();
    episode->add_option("--seed", episodeSeed, "first episode seed");
    episode->add_option("--count", episodeCount, "episodes")->check(CLI::Range(1, 10000));
    // The macro returns from main on a parse error and on --help, so nothing below runs with
    // half-read options.
    CLI11_PARSE(app, argc, argv);

    try {
        game::registerGameContent();
        if (*handset) {
            const bool lost = slot == train::kLostKiSlot;
            engine::PolicyFile::save(lost ? train::MakeLostKiHandSetPolicy() : train::MakeHandSetPolicy(), handsetOut);
            std::printf("train: wrote the hand-set %s policy to %s\n", lost ? "recovery agent's" : "stand-in",
                        handsetOut.c_str());
            return 0;
        }
        if (*evaluate) {
            evaluation.track = {train::ParseTrack(track), train::ParseDirection(direction)};
            evaluation.level = train::ParseLevel(difficulty);
            // Each flag is ruled out by the opposite choice, so "both" sets the two of them.
            evaluation.policyDriver = driver != "line";
            evaluation.lineDriver = driver != "policy";
            return train::RunEvaluation(evaluation, stdout);
        }
        if (*episode) {
            // The config file decides when there is one, then --slot, then MainKiMap005Dir0.
            const train::TrainingConfig config = configFile.empty() ? train::TrainingConfig::ForSlot(slot.empty() ? "MainKiMap005Dir0" : slot)
                                                                    : train::TrainingConfig::Load(configFile);
            const engine::PolicyModel policy = engine::PolicyFile::load(episodePolicy);
            engine::Log::setEnabled(false);
            // The recovery agent has its own kind of episode, which takes only the tracks from the
            // config; levels and the reward rule play no part.
            if (config.slot == train::kLostKiSlot) {
                for (int i = 0; i < episodeCount; ++i) {
                    // Episode i runs on the first seed plus i, and the line prints that sum, so a
                    // single episode can be repeated with --seed set to it and a count of 1.
                    const uint64_t s = episodeSeed + static_cast<uint64_t>(i);
                    const train::LostKiEpisodeResult r = train::RunLostKiEpisode(config.tracks, policy, s);
                    std::printf("episode %llu: %s  reward %.4f  decisions %d  steps %d  first target %s\n",
                                static_cast<unsigned long long>(s), train::TrackDirectionName(r.track).c_str(), r.reward,
                                r.decisions, r.fixedSteps, r.reachedTarget ? std::to_string(r.firstTarget_s).c_str() : "-");
                }
                return 0;
            }
            for (int i = 0; i < episodeCount; ++i) {
                // Episodes() describes generation 0, so a reach that begins later (paidWithinFrom
                // above 0) is not applied to the rewards printed here.
                const train::TrackEpisodeResult r = train::RunTrackEpisode(config.Episodes(), policy, episodeSeed + static_cast<uint64_t>(i));
                std::printf("episode %llu: %s %s %s  reward %.4f  crossings %d  steps %d  end %d\n",
                            static_cast<unsigned long long>(episodeSeed + static_cast<uint64_t>(i)),
                            train::TrackDirectionName(r.track).c_str(), enumName(r.level).c_str(), r.car.c_str(), r.reward,
                            r.crossings, r.fixedSteps, static_cast<int>(r.end));
            }
            return 0;
        }
        // Checked only after the subcommands, because they can do without both options.
        if (slot.empty() && configFile.empty()) {
            std::fprintf(stderr, "train: give --slot or --config (or a subcommand: handset, evaluate)\n");
            return 2;
        }
        train::TrainingConfig config = configFile.empty() ? train::TrainingConfig::ForSlot(slot)
                                                           : train::TrainingConfig::Load(configFile);
        // Giving both is fine as long as they agree. A mismatch stops the run, since the slot
        // decides the default tracks and labels the output.
        if (!slot.empty() && slot != config.slot) {
            std::fprintf(stderr, "train: --slot %s differs from the config's slot %s\n", slot.c_str(), config.slot.c_str());
            return 2;
        }
        // Options win over the config, but only those given on the command line. config.source
        // still holds the document as it was read.
        if (*seedOption) config.seed = seed;
        if (*generationsOption) config.generations = generations;
        if (*pairsOption) config.pairs = pairs;
        if (*episodesOption) config.episodes = episodes;
        if (*threadsOption) config.threads = threads;
        // Opponents' chatter would bury the progress lines.
        engine::Log::setEnabled(false);
        // Lives outside the call below because both callbacks hold it by reference while training
        // runs.
        train::TrainingProgress progress(stdout, train::TrainingProgress::IsTerminal(stdout), config.slot);
        const engine::PolicyModel policy = train::TrainSlot(
            config, [&](const train::GenerationProgress& p) { progress.Generation(p); },
            [&](const train::CandidateScore& score, bool kept) {
                // On a terminal the generation line may still be open; ending it first keeps the
                // candidate's line from being appended to it.
                progress.Finish();
                std::printf("%s\n", train::FormatCandidateLine(config.slot, score, kept).c_str());
            });
        // Closes the last redrawn line before the messages below.
        progress.Finish();
        // Without --out the run still trains and can print its hash, but the policy is not kept.
        if (!out.empty()) {
            engine::PolicyFile::save(policy, out);
            // Time and threads come from the policy's provenance, not from this run's options, so
            // the line reports what the file holds. A config with a "recorded" object may have put
            // the committed run's figures there.
            std::printf("train: wrote %s (%d generations, %g s on %d threads)\n", out.c_str(), config.generations,
                        policy.provenance().wallSeconds, policy.provenance().threads);
        }
        if (printHash) std::printf("sha256 %s\n", train::ParameterSha256(policy).c_str());
    } catch (const train::ConfigError& e) {
        // This handler must stay ahead of the next one: ConfigError derives from std::exception
        // and would otherwise end with code 1.
        std::fprintf(stderr, "train: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "train: %s\n", e.what());
        return 1;
    }
    return 0;
}
