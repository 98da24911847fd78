/*
 * Describes the recovery slot to the general trainer and measures how often a policy reaches its
 * first target. LostKiTask fills a SlotTask with the network shape, a factory for environments and
 * the tuning values, and hands over a function that the trainer calls on the finished policy. That
 * function runs MeasureFirstTargets once per evaluation track, in parallel, and writes two figures
 * for each.
 */
#include "train/LostKiTask.h"

#include <future>
#include <vector>

#include "opponents/LostKiSpecs.h"
#include "prototypes/LostKI.h"
#include "train/LostKiEpisodes.h"

namespace train {

FirstTargetFigures MeasureFirstTargets(const engine::PolicyModel& policy, const TrackDirection& track, uint64_t seed,
                                       int episodes) {
    FirstTargetFigures f;
    double seconds = 0.0;
    for (int i = 0; i < episodes; ++i) {
        // Episode i uses seed + i, so a repeated call replays the same episodes; the one-element
        // list leaves the track draw a single choice.
        const LostKiEpisodeResult r = RunLostKiEpisode({track}, policy, seed + static_cast<uint64_t>(i));
        ++f.episodes;
        if (r.reachedTarget) {
            ++f.reached;
            seconds += r.firstTarget_s;
        }
    }
    // The mean covers successes alone: times of 5, 6 and 10 s in four episodes give 7 s. With no
    // success it stays 0, so read it together with the rate.
    if (f.reached > 0) f.meanFirstTarget_s = seconds / f.reached;
    return f;
}

SlotTask LostKiTask(const TrainingConfig& config) {
    // Done here, before the trainer's worker threads start their first episodes.
    RegisterLostKiScenes();
    SlotTask task;
    task.observations = LostKI::kObservationCount;
    task.actions = engine::ActionShape{{3, 3}, 0};
    const std::vector<TrackDirection> tracks = config.tracks;
    // The factory holds its own copy of the tracks, so it does not depend on the config staying
    // alive.
    task.environments = [tracks] { return std::make_unique<LostKiTrainingEnvironment>(tracks); };
    const LostKiSpecs specs = LostKiSpecs::Load();
    task.specs["numberOfFixedUpdatesBetweenDecisions"] = specs.numberOfFixedUpdatesBetweenDecisions;
    task.specs["distanceToTargetCheckpoint"] = specs.distanceToTargetCheckpoint;
    task.specs["maxDistanceFromCheckpoint"] = specs.maxDistanceFromCheckpoint;
    task.specs["maxDecisionStepsPerEpisode"] = specs.maxDecisionStepsPerEpisode;
    task.specs["angleForReachingCheckpoint"] = specs.angleForReachingCheckpoint;
    const std::vector<TrackDirection> evaluation = config.evaluationTracks;
    const uint64_t seed = HeldOutSeed(config.seed);
    const int episodes = config.heldOutEpisodes;
    task.figures = [evaluation, seed, episodes](const engine::PolicyModel& policy, std::map<std::string, double>& figures) {
        // One thread per track; each track's episodes run in order, so the figures do not depend on timing.
        std::vector<std::future<FirstTargetFigures>> runs;
        // The threads borrow the policy by reference, which holds because every future is waited
        // for before this function returns.
        for (const TrackDirection& t : evaluation)
            runs.push_back(std::async(std::launch::async, [&policy, t, seed, episodes] {
                return MeasureFirstTargets(policy, t, seed, episodes);
            }));
        for (size_t i = 0; i < evaluation.size(); ++i) {
            const FirstTargetFigures f = runs[i].get();
            const std::string name = TrackDirectionName(evaluation[i]);
            // The lower bound of 1 turns zero held-out episodes into a rate of 0 instead of a
            // division by zero.
            figures["firstTargetRate " + name] = static_cast<double>(f.reached) / std::max(f.episodes, 1);
            figures["meanFirstTarget_s " + name] = f.meanFirstTarget_s;
        }
    };
    return task;
}

}  // namespace train
