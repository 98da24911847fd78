// Time trials of one car alone on a track's race scene: an out-lap, then timed laps as the race's
// sensors count them, driven by a policy (the race opponent with its supervisor) or by the
// line-following script on the same car model with the same tuning.
#pragma once

#include <cstdio>
#include <string>

#include "train/TrackEpisodes.h"

namespace train {

struct EvaluationRequest {
    std::string policyFile;  // empty: the track's slot in KiBrains
    TrackDirection track;
    AvailableKis level = AvailableKis::HARD;
    int laps = 2;
    int seeds = 3;
    bool policyDriver = true;
    bool lineDriver = true;
    std::string jsonFile;
};

// Runs the trials, reports each driver's track and direction as it finishes, writes the JSON;
// returns the tool's exit code.
int RunEvaluation(const EvaluationRequest& request, std::FILE* out);

}  // namespace train
