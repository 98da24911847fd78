// tiltrally: starts the engine with the game's content and runs its loop.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "CommandLine.h"
#include "core/GameBoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataFolder.h"

namespace {

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    if (auto exitCode = parseCommandLine(argc, argv, options)) return *exitCode;
    if (options.log) engine::Log::setEnabled(true);

    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr, "tiltrally: no display found, running headless\n");
        options.headless = true;
    }
    if (!options.headless) {
        std::fprintf(stderr, "tiltrally: this build has no window yet, running headless\n");
        options.headless = true;
    }

    try {
        if (options.dataDir) engine::storage::DataFolder::setOverride(*options.dataDir);
        if (options.assetsDir) engine::Resources::setRoot(*options.assetsDir);

        engine::EngineOptions engineOptions;
        engineOptions.headless = options.headless;
        engineOptions.seed = options.seed;
        // Made before the engine so that they outlive every source and agent the engine still holds.
        auto audio = engine::AudioSystem::create(options.headless);
        engine::AgentRuntime agentRuntime;
        engine::Engine engine(engineOptions);
        engine.addSystem(*audio);
        engine.addSystem(agentRuntime);
        engine::PhysicsWorld physics(engine);  // headless runs simulate the same world
        game::registerGameContent();
        engine.scenes().load(game::kBootScene);

        int frame = 0;
        while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
            engine.runFrame();
            ++frame;
        }
        std::printf("tiltrally: ran %d frames\n", frame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiltrally: %s\n", e.what());
        return 1;
    }
    return 0;
}
