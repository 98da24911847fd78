// Time trials of one car alone on a track's race scene: an out-lap, then timed laps as the race's
// sensors count them, driven by a policy (the race opponent with its supervisor) or by the
// line-following script on the same car model with the same tuning.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ml/PolicyModel.h"
#include "train/TrackEpisodes.h"
#include "vehicles/Specification.h"

namespace train {

// The seed series of `train evaluate`'s trials: trial k's car model, tuning and world derive from
// (series, k). Apart from every training seed (those derive from the configs' seeds through other
// streams); the trainer's own time trials take another series.
inline constexpr uint64_t kEvaluationSeries = 0x45564C31;

struct EvaluationRequest {
    std::string policyFile;  // empty: the track's slot in KiBrains
    TrackDirection track;
    AvailableKis level = AvailableKis::HARD;
    int laps = 2;
    int seeds = 3;
    bool policyDriver = true;
    bool lineDriver = true;
    std::string jsonFile;
    uint64_t series = kEvaluationSeries;
};

// One policy time trial: the race opponent as a race builds it, alone on the track.
struct PolicyTrial {
    std::string car;
    std::vector<double> lapTimes_s;  // the timed laps finished
    bool finished = false;           // every timed lap
    int respawns[3] = {0, 0, 0};     // by RespawnReason
    int lapRestarts = 0;
    Specification tuning;  // the policy car's, after its level and random factor
};

// Trial k of the request's series, driven by `policy`. Trials share nothing, so they may run on
// several threads at once.
PolicyTrial RunPolicyTrial(const EvaluationRequest& request, const std::shared_ptr<const engine::PolicyModel>& policy, int k);

// Runs the trials, reports each driver's track and direction as it finishes, writes the JSON;
// returns the tool's exit code.
int RunEvaluation(const EvaluationRequest& request, std::FILE* out);

}  // namespace train
