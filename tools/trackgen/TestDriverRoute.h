// The route checkpoints of the rule-based test driver, per direction: trigger boxes across the
// road named "KI_Checkpoint_<index>_<option>", each with a "Target" child standing on its option's
// racing line and facing along it. They live in a template of their own
// ("KICheckpoints_Direction<d>") that only a build for test drivers loads, so the game's races never
// carry them.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "trackgen/RoadModel.h"
#include "trackgen/TemplateNodes.h"

namespace trackgen {

struct TestDriverCheckpoint {
    int index = 0;
    int option = 0;
    double roadS = 0.0;        // arc length of the station along the centre line as designed
    glm::vec3 position{0.0f};  // the trigger's middle, on the road's centre
    glm::vec3 forward{0.0f};   // the driving direction there
    glm::vec3 aim{0.0f};       // the target: on the option's racing line
    glm::vec3 aimForward{0.0f};
    bool changeOptionAllowedHere = true;
    float maxSpeed_ms = 0.0f;
    float biasStrength = 1.0f;
    float strengthTarget = 1.0f;
    float strengthIdealLine = 1.0f;
    float strengthRadar = 1.0f;
    float driftMultiplier = 1.0f;
};

// By index, then option; index 0 on the start line.
std::vector<TestDriverCheckpoint> testDriverCheckpoints(const RoadModel& road, int direction);
Json testDriverRouteTemplate(const RoadModel& road, int direction);

}  // namespace trackgen
