// GLSL sources of the renderer, kept cheap for software rasterisers: lighting per vertex (the
// faces are flat, so per-vertex is per-face), fog per fragment, the colour adjustment per vertex
// where a face or particle has one colour and per fragment where a texture varies it.
// Written for GLSL 3.30 core and GLSL ES 3.00 alike (GlProgram adds the version line).
#pragma once

#include <string_view>

namespace engine::shaders {

extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
extern const std::string_view kLineVertex;
extern const std::string_view kLineFragment;
extern const std::string_view kTextVertex;
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
extern const std::string_view kTextFragment;

}  // namespace engine::shaders
