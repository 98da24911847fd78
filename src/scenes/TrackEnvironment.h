// A track's scene-wide look (the port's fog), read from the generated "Maps/<track>/Environment"
// asset and handed to the renderer when the track scene is built.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

struct TrackEnvironment {
    struct Fog {
        glm::vec3 colour{0.75f, 0.8f, 0.85f};
        float start_m = 40.0f;  // view depth where the fog begins
        float end_m = 300.0f;   // view depth where it hides everything
    };
    std::optional<Fog> fog;  // none: clear air

    // The track's asset; a track without one has clear air. A present but malformed asset throws
    // engine::ResourceError naming the path, as a broken track asset should.
    static TrackEnvironment load(const std::string& track);
    static TrackEnvironment fromJson(const nlohmann::ordered_json& json, const std::string& path);

    // Sets the renderer's fog (or clears the last track's); nothing to do in a build without the renderer.
    void apply() const;
};
