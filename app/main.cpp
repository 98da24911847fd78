// tiltrally: starts the engine with the game's content and runs its loop, windowed where a
// display exists (SDL2 window, GL renderer, SDL input), else headless (null renderer, no input).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "CommandLine.h"
#include "QuickRace.h"
#include "core/BezierDebugDraw.h"
#include "engine/render/DebugDraw.h"
#include "core/RaceScenePlaceholders.h"
#include "testbench/LineFollowingPhone.h"
#include "core/GameBoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/gl/SdlWindow.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"

namespace {

bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The platform services of one run: a window with its renderer and input, or their null versions.
struct Platform {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Input> input;
};

Platform makePlatform(CommandLine& options) {
    Platform p;
    if (!options.headless) {
        try {
            engine::WindowSettings settings;
            settings.fullscreen = options.fullscreen;
            p.window = std::make_unique<engine::SdlWindow>(settings);
            p.renderer = std::make_unique<engine::GlRenderer>(*p.window);
            p.input = std::make_unique<engine::Input>(std::make_unique<engine::SdlInputSource>(*p.window));
            return p;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tiltrally: %s, running headless\n", e.what());
            p = {};
            options.headless = true;
        }
    }
    p.renderer = std::make_unique<engine::NullRenderer>();
    p.input = std::make_unique<engine::Input>();
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    if (auto exitCode = parseCommandLine(argc, argv, options)) return *exitCode;
    if (options.log || options.dev) engine::Log::setEnabled(true);
    // The developer view draws what the race model would draw in the editor's view (the ideal lines).
    if (options.dev)
        BezierDebugDraw::SetSink([](const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds) {
            engine::DebugDraw::line(from, to, colour, seconds);
        });

    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr, "tiltrally: no display found, running headless\n");
        options.headless = true;
    }
    // A headless start with nothing asked for is the demo: one lap of Northern Hills with the
    // line follower at the wheel, ending with the printed results.
    const bool demo = options.headless && !options.quickRace && options.frames < 0;
    if (demo) {
        QuickRaceOptions race;
        race.laps = 1;
        options.quickRace = race;
        options.autopilot = true;
        std::printf("tiltrally: headless demo race (see --help for a race of your own)\n");
    }

    try {
        if (options.dataDir) engine::storage::DataFolder::setOverride(*options.dataDir);
        if (options.assetsDir) engine::Resources::setRoot(*options.assetsDir);

        Platform platform = makePlatform(options);
        if (options.screenshot && !platform.renderer->hasWindow()) {
            // Running on and exiting 0 would look like a written picture.
            std::fprintf(stderr, "tiltrally: --screenshot needs a window; no picture written\n");
            return 1;
        }

        engine::EngineOptions engineOptions;
        engineOptions.headless = options.headless;
        engineOptions.seed = options.seed;
        // Made before the engine so that they outlive every source and agent the engine still holds.
        auto audio = engine::AudioSystem::create(options.headless);
        engine::AgentRuntime agentRuntime;
        engine::UiSystem ui;
        engine::Engine engine(engineOptions);
        engine.addSystem(*platform.input);
        engine.addSystem(*platform.renderer);
        engine.addSystem(*audio);
        engine.addSystem(agentRuntime);
        engine.addSystem(ui);
        engine::PhysicsWorld physics(engine);  // headless runs simulate the same world
        game::registerGameContent();
        engine.scenes().load(game::kBootScene);
        if (options.autopilot) platform.input->setSource(std::make_unique<LineFollowingPhone>(options.autopilotItems));
        if (options.quickRace && !startQuickRace(engine, *options.quickRace)) return 2;
        constexpr int kDemoFrameLimit = 50 * 60 * 5;  // five minutes of game time at most

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int frame = 0;
        while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
            if (options.screenshot && frame == options.frames - 1) platform.renderer->requestCapture();
            if (options.headless) {
                engine.runFrame();
            } else {
                const auto now = Clock::now();
                // A stall (window dragged, debugger) counts as a quarter second, not as minutes of game.
                const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
                last = now;
                engine.runFrame(dt);
            }
            ++frame;
            if (demo) {
                // Over once the player's line of the results is out (or the time is up).
                const auto* results = engine.findComponent<ResultsTablePrinter>();
                if ((results && results->printedRows() > 0) || frame >= kDemoFrameLimit) engine.requestQuit();
            }
        }
        if (options.screenshot) {
            auto picture = platform.renderer->takeCapture();
            if (!picture) {
                std::fprintf(stderr, "tiltrally: no frame was drawn; no picture written\n");
                return 1;
            }
            picture->writePng(*options.screenshot);
            std::printf("tiltrally: wrote %s (%dx%d)\n", options.screenshot->c_str(), picture->width, picture->height);
        }
        std::printf("tiltrally: ran %d frames\n", frame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiltrally: %s\n", e.what());
        return 1;
    }
    return 0;
}
