// The renderer's reference scene, shared by the gl tests, the headless renderer tests and the
// frame-rate benchmark: a ground plane, coloured boxes (a red one in the middle of the view),
// fog, a smoke emitter and a debug line; optionally race-sized scenery with six cars.
#pragma once

namespace engine {

class Engine;

struct RenderTestSceneOptions {
    bool fog = true;
    bool particles = true;
    bool debugLine = true;
    // Adds a ring road, trackside objects and six car-sized meshes with smoke (some thousands of triangles).
    bool raceSized = false;
};

// Builds the scene in the engine's active scene and sets the render settings it needs.
void buildRenderTestScene(Engine& engine, const RenderTestSceneOptions& options = {});

}  // namespace engine
