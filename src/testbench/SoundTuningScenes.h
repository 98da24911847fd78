// The sound tuning bench "Test-AudioFineTuneHelper": a test car with its sounds on the test oval,
// the settings switcher over the four engine sound assets (T next, R previous; the debug overlay
// names the one playing), the speed probe and the gear model; and the legacy link's bench
// "Test-LegacyLink" (LegacyLinkBench.h).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace testbench {

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& soundTuningScenes();

}  // namespace testbench
