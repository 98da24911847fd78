// The results scene "Race-Results": "RaceResultsCanvas" with its table over the dimmed race, in
// the shared style: the header, the big column or the two small parts, the column headers, the
// personal best and prize texts, and the continue button.
#pragma once

namespace engine {
class Scene;
}

class RaceResultsScene {
public:
    static constexpr const char* kSceneName = "Race-Results";

    static void Build(engine::Scene& scene);
    // Registers the scene unless one of that name is registered already.
    static void Register();
};
