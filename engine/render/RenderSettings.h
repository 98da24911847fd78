// Scene-wide look: fog, the sun (one directional light) and the ambient light. One set per running
// engine (each training thread's world has its own); scene recipes set what they need.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct Fog {
    bool enabled = false;
    FogMode mode = FogMode::Linear;
    glm::vec3 colour{0.75f, 0.8f, 0.85f};
    float start = 50.0f;     // metres of view depth where linear fog begins
    float end = 400.0f;      // metres where linear fog hides everything
    float density = 0.01f;   // per metre, for the exponential modes

    // How much of a surface at `depth` metres still shows: 1 clear, 0 all fog.
    float visibility(float depth) const;
};

struct RenderSettings {
    Fog fog;
    glm::vec3 sunDirection = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));  // the way the light travels
    glm::vec3 sunColour{0.85f, 0.82f, 0.75f};
    glm::vec3 ambientColour{0.42f, 0.45f, 0.5f};

    static RenderSettings& current();
    static void reset();
};

}  // namespace engine
