// Frames per second of the renderer's race-sized reference scene at 1280x720 (ring road,
// trackside objects, six cars with smoke, fog, a debug line), on whatever GL the display offers
// (Mesa's llvmpipe under Xvfb with LIBGL_ALWAYS_SOFTWARE=1). Also the headless gather alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/gl/SdlWindow.h"

namespace {

// The cars drive forward (and round again) so particles trail and the frame is not a still picture.
void driveCars(engine::Engine& engine) {
    for (auto* r : engine.findComponents<engine::MeshRenderer>()) {
        if (r->object().name() != "Car") continue;
        auto& t = r->object().transform();
        glm::vec3 p = t.position() + glm::vec3(0.0f, 0.0f, 0.2f);
        if (p.z > 40.0f) p.z -= 35.0f;
        t.setPosition(p);
    }
}

void BM_RenderRaceSceneGl(benchmark::State& state) {
    std::unique_ptr<engine::SdlWindow> window;
    try {
        engine::WindowSettings settings;
        settings.vSync = false;
        settings.resizable = false;
        window = std::make_unique<engine::SdlWindow>(settings);
    } catch (const engine::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::GlRenderer renderer(*window);
    renderer.setTargetFrameRate(0);
    engine::Engine engine;
    engine.addSystem(renderer);
    engine::buildRenderTestScene(engine, {.raceSized = true});
    engine.runFrames(30);  // uploads done, smoke built up
    for (auto _ : state) {
        driveCars(engine);
        engine.runFrame();
    }
    // Swap waits for the frame, so the wall-clock rate is the frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.drawCalls();
    size_t triangles = 0;
    for (const auto& item : renderer.lastFrame().opaque) triangles += item.mesh->triangleCount();
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["particles"] = renderer.lastFrame().particleCount;
    state.SetLabel(window->glDescription());
}
BENCHMARK(BM_RenderRaceSceneGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_GatherRaceSceneHeadless(benchmark::State& state) {
    engine::NullRenderer renderer;
    engine::Engine engine;
    engine.addSystem(renderer);
    engine::buildRenderTestScene(engine, {.raceSized = true});
    engine.runFrames(30);
    for (auto _ : state) {
        driveCars(engine);
        engine.runFrame();
    }
}
BENCHMARK(BM_GatherRaceSceneHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
