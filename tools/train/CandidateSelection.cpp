/*
 * Scores policies by time trials and picks one. ScoreCandidates reduces the config to distinct
 * levels and tracks, lays the candidates' trials out in one flat result array, lets a pool of
 * threads fill it, then groups the slots by track and level for ScoreTrials. PickCandidate
 * compares the resulting scores by their smallest step. Levels must be ordered slowest first,
 * since a step compares a level with the one before it.
 */
#include "train/CandidateSelection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <thread>

#include <fmt/format.h>

#include "engine/ml/trainer/SeedMix.h"
#include "train/Evaluation.h"

namespace train {
namespace {

constexpr uint64_t kValidationStream = 0x56414C44;  // apart from the held-out and the core's streams

}  // namespace

std::vector<AvailableKis> SelectionLevels(const std::vector<AvailableKis>& levels) {
    std::vector<AvailableKis> distinct = levels;
    // std::unique drops only neighbouring equals, so the sort has to come first.
    std::sort(distinct.begin(), distinct.end());  // the enum runs from the slowest level up
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return distinct;
}

std::vector<TrackDirection> SelectionTracks(const std::vector<TrackDirection>& tracks) {
    std::vector<TrackDirection> distinct;
    for (const TrackDirection& t : tracks)
        if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
    return distinct;
}

CandidateScore ScoreTrials(int generation, const std::vector<TrackDirection>& tracks, const std::vector<AvailableKis>& levels,
                           const std::vector<std::vector<LevelTrials>>& trials) {
    CandidateScore score;
    score.generation = generation;
    score.smallestStep = std::numeric_limits<double>::infinity();
    // Keeps the first reason only; the remaining levels and tracks are still averaged after a
    // fault.
    const auto fault = [&](const std::string& why) {
        if (score.fault.empty()) score.fault = why;
    };
    for (size_t t = 0; t < tracks.size(); ++t) {
        std::vector<double> means;
        for (size_t l = 0; l < levels.size(); ++l) {
            const LevelTrials& row = trials[t][l];
            const std::string where = TrackDirectionName(tracks[t]) + " " + enumName(levels[l]);
            if (row.lapRestarts > 0) fault(fmt::format("{}: {} lap restarts", where, row.lapRestarts));
            if (row.unfinished > 0) fault(fmt::format("{}: {} unfinished trials", where, row.unfinished));
            // Exactly the allowed rate still passes; only more respawns than that are a fault.
            if (row.drivenLaps > 0 && row.respawns > kSelectionRespawnsPerLap * row.drivenLaps)
                fault(fmt::format("{}: {} respawns in {} laps", where, row.respawns, row.drivenLaps));
            if (row.lapTimes_s.empty()) {
                fault(where + ": no lap");
                means.push_back(std::numeric_limits<double>::infinity());
                continue;
            }
            means.push_back(std::accumulate(row.lapTimes_s.begin(), row.lapTimes_s.end(), 0.0) /
                            static_cast<double>(row.lapTimes_s.size()));
        }
        // A step is the gain over the next slower level on the same track: means of 66 s and 60 s
        // give 66 / 60 - 1 = 0.10, and a higher level that laps slower gives a negative step. With
        // a single level no step is taken and smallestStep stays infinite.
        for (size_t l = 1; l < means.size(); ++l) {
            // A level without a lap parts from nothing.
            const double step = std::isfinite(means[l]) && std::isfinite(means[l - 1])
                                    ? means[l - 1] / means[l] - 1.0
                                    : -std::numeric_limits<double>::infinity();
            score.smallestStep = std::min(score.smallestStep, step);
        }
        score.meanLaps_s.push_back(std::move(means));
    }
    return score;
}

size_t PickCandidate(const std::vector<CandidateScore>& scores) {
    // The last index is the fallback, which is why an empty list is not allowed: size() - 1 would
    // wrap around.
    size_t kept = scores.size() - 1;
    bool found = false;
    for (size_t i = 0; i < scores.size(); ++i) {
        if (!scores[i].Qualified()) continue;
        // The first qualified candidate replaces the fallback whatever its step; after that >=
        // lets a later equal win. Qualified steps of 2 %, 3 % and 3 % keep index 2.
        if (!found || scores[i].smallestStep >= scores[kept].smallestStep) kept = i;
        found = true;
    }
    return kept;
}

std::string FormatCandidateLine(const std::string& label, const CandidateScore& score, bool kept) {
    std::string line = fmt::format("{}: candidate generation {}  smallest step {:+.2f} %", label, score.generation,
                                   100.0 * score.smallestStep);
    if (kept) line += "  kept";
    if (!score.Qualified()) line += "  not qualified (" + score.fault + ")";
    line += "  laps";
    for (size_t t = 0; t < score.meanLaps_s.size(); ++t) {
        if (t > 0) line += " |";
        for (double m : score.meanLaps_s[t]) line += fmt::format(" {:.2f}", m);
    }
    return line;
}

uint64_t ValidationSeries(uint64_t seed) { return engine::mixSeed(seed, {kValidationStream}); }

std::vector<CandidateScore> ScoreCandidates(const TrainingConfig& config,
                                            const std::vector<std::pair<int, std::shared_ptr<const engine::PolicyModel>>>& candidates,
                                            int threads) {
    const std::vector<AvailableKis> levels = SelectionLevels(config.levels);
    const std::vector<TrackDirection> distinctTracks = SelectionTracks(config.tracks);
    const size_t tracks = distinctTracks.size();
    const int seeds = config.selection.seeds;
    const size_t perCandidate = tracks * levels.size() * static_cast<size_t>(seeds);
    const size_t total = candidates.size() * perCandidate;
    // Each trial fills its own slot, so the order the workers take them in does not matter.
    std::vector<PolicyTrial> results(total);
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        for (size_t i = next++; i < total; i = next++) {
            try {
                // Slots run by candidate, then track, level and seed. With 2 tracks, 3 levels and
                // 4 seeds a candidate has 24 slots, and i = 42 is candidate 1, rest 18, track 18 /
                // 12 = 1, level 18 / 4 % 3 = 1, seed 18 % 4 = 2.
                const size_t c = i / perCandidate;
                const size_t rest = i % perCandidate;
                const size_t t = rest / (levels.size() * static_cast<size_t>(seeds));
                const size_t l = rest / static_cast<size_t>(seeds) % levels.size();
                EvaluationRequest request;
                request.track = distinctTracks[t];
                request.level = levels[l];
                request.laps = config.selection.laps;
                // Candidates share the series, so trial k gives them the same car model and world
                // seed, and the policy is what differs.
                request.series = ValidationSeries(config.seed);
                results[i] = RunPolicyTrial(request, candidates[c].second, static_cast<int>(rest % static_cast<size_t>(seeds)));
            } catch (...) {
                // An exception leaving a thread would end the process, so the first one is kept
                // for the caller. Setting next to total lets the other workers finish their
                // current trial and stop.
                const std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                next = total;
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works as well; a count of 1 or less starts no extra
    // threads.
    for (int w = 1; w < std::max(1, threads); ++w) workers.emplace_back(work);
    work();
    // The workers are joined before results or failure is read, and before a rethrow could destroy
    // a thread that is still joinable.
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);

    std::vector<CandidateScore> scores;
    for (size_t c = 0; c < candidates.size(); ++c) {
        std::vector<std::vector<LevelTrials>> trials(tracks, std::vector<LevelTrials>(levels.size()));
        for (size_t rest = 0; rest < perCandidate; ++rest) {
            const PolicyTrial& r = results[c * perCandidate + rest];
            LevelTrials& row = trials[rest / (levels.size() * static_cast<size_t>(seeds))][rest / static_cast<size_t>(seeds) % levels.size()];
            row.lapTimes_s.insert(row.lapTimes_s.end(), r.lapTimes_s.begin(), r.lapTimes_s.end());
            // The out-lap adds one, and an unfinished trial counts its full laps: 4 seeds of 2
            // laps make 12.
            row.drivenLaps += config.selection.laps + 1;
            row.respawns += r.respawns[0] + r.respawns[1] + r.respawns[2];
            row.lapRestarts += r.lapRestarts;
            if (!r.finished) ++row.unfinished;
        }
        scores.push_back(ScoreTrials(candidates[c].first, distinctTracks, levels, trials));
    }
    return scores;
}

}  // namespace train
