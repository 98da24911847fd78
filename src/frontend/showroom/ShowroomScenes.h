// The menu's 3D backdrops: one showroom scene per offered track ("<track scene>_Showroom"), a lit
// stage in the track's colours with the showroom camera (it carries the audio listener) and the
// "ReverseSigns" the menu shows while the reversed direction is chosen. The stage is built in code
// from boxes and planes: a hand-made stand-in for each track's look, not a piece of the track.
#pragma once

#include <string>

namespace engine {
class Scene;
}

struct ShowroomScenes {
    static constexpr const char* kCameraName = "ShowroomCamera";
    static constexpr const char* kReverseSignsName = "ReverseSigns";
    static constexpr const char* kStageName = "ShowroomStage";
    // Where the showroom car stands (metres) and the point the camera looks at.
    static constexpr float kStageTop_m = 0.0f;
    static constexpr float kCarTarget_m = 0.7f;

    // Registers the scene of every track whose showroom name is set (safe to call more than once).
    static void Register();
    static void Build(engine::Scene& scene, const std::string& trackInternalName);
};
