// tiltrally: starts the engine with the game's content and runs its loop, windowed where a
// display exists (SDL2 window, GL renderer, SDL input), else headless (null renderer, no input).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "CarTrace.h"
#include "HeadlessRaceEnd.h"
#include "LinkedRaceStart.h"
#include "DevSession.h"
#include "QuickRace.h"
#include "RouteEditorPanel.h"
#include "core/BezierDebugDraw.h"
#include "engine/render/DebugDraw.h"
#include "frontend/FrontendBoot.h"
#include "frontend/InputScript.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/raceui/RaceUiScene.h"
#include "testbench/LineFollowingPhone.h"
#include "core/GameBoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/RealTimeFrames.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/link/TcpLinkPlugin.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnector.h"
#include "core/SavingSystem.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsRayCaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/gl/DevPanels.h"
#include "engine/render/gl/ObjectInspector.h"
#include "engine/render/gl/SdlWindow.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "opponents/KiController.h"

namespace {

// The frame rate of --realtime: what a phone renders at.
constexpr int kRealTimeFramesPerSecond = 60;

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
    engine::SdlInputSource* sdlInput = nullptr;  // owned by input while it is its source
};

Platform makePlatform(CommandLine& options) {
    Platform p;
    if (!options.headless) {
        try {
            engine::WindowSettings settings;
            settings.fullscreen = options.fullscreen;
            // The icon tools/cargen draws; without it the desktop shows its own.
            const auto iconFile = engine::Resources::root() / "Icons" / "Window.png";
            try {
                settings.icon = engine::Image::readPng(iconFile);
            } catch (const engine::ImageError& e) {
                engine::Log::warning("no window icon: {}", e.what());
            }
            p.window = std::make_unique<engine::SdlWindow>(settings);
            p.renderer = std::make_unique<engine::GlRenderer>(*p.window);
            auto source = std::make_unique<engine::SdlInputSource>(*p.window);
            p.sdlInput = source.get();
            p.input = std::make_unique<engine::Input>(std::move(source));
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

// A whole number from the environment within [low, high] (a test hook); anything else is said once and ignored.
std::optional<long> numberFromEnvironment(const char* name, long low, long high) {
    const char* text = std::getenv(name);
    if (!text) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value >= low && value <= high) return value;
    std::fprintf(stderr, "tiltrally: %s: '%s' ignored (%ld to %ld)\n", name, text, low, high);
    return std::nullopt;
}

// The link between two machines: TCP, made when the multiplayer menu first needs it, on loopback
// unless TILTRALLY_LINK_LAN=1 opens it to the local network.
void chooseLink() {
    BluetoothAPI::SetPluginFactory([] {
        engine::link::TcpLinkSettings settings;
        const char* lan = std::getenv("TILTRALLY_LINK_LAN");
        settings.openToLocalNetwork = lan && std::string(lan) == "1";
        // Test hook: each outgoing frame is held this many ms (a slow radio on loopback).
        if (const auto ms = numberFromEnvironment("TILTRALLY_LINK_TEST_DELAY_MS", 0, 2000))
            settings.testDelayMs = static_cast<int>(*ms);
        // Test hook: the first of this game's discovery ports. Games on other ranges never see each
        // other, so two tests on one machine cannot pair with each other's games.
        if (const auto port = numberFromEnvironment("TILTRALLY_LINK_DISCOVERY_PORT", 1024,
                                                    65535 - settings.discoveryPortCount + 1))
            settings.discoveryBasePort = static_cast<std::uint16_t>(*port);
        return std::make_shared<engine::link::TcpLinkPlugin>(std::move(settings));
    });
}

// The assets folder holds at least the tracks and the cars.
bool assetsLookRight(const std::filesystem::path& root) {
    std::error_code error;
    return std::filesystem::is_directory(root / "Maps", error) && std::filesystem::is_directory(root / "Vehicles", error);
}

// A run without --seed differs from the last one; the seed is logged so it can be repeated.
uint64_t seedFromClock() {
    uint64_t x = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // splitmix64's finaliser, so runs a nanosecond apart do not start from nearly the same state.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

// The link outlives main otherwise: its process-wide connector would close its sockets (and log
// about it) after the logger is gone. Declared first in main, so it runs after the engine is gone.
struct LinkShutdown {
    ~LinkShutdown() {
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }
};

int main(int argc, char** argv) {
    const LinkShutdown linkShutdown;
    int runExitCode = 0;
    CommandLine options;
    if (auto exitCode = parseCommandLine(argc, argv, options)) return *exitCode;
    if (options.developer.editor) options.dev = true;
    if (DevSession::wanted(options))
        if (auto exitCode = DevSession::check(options)) return *exitCode;
    if (options.log || options.dev) engine::Log::setEnabled(true);
    RaceUiScene::SetDeveloperButtons(options.dev);
    engine::DebugDraw::setEnabled(options.dev);
    // The developer view draws the race model's debug lines (the ideal lines).
    if (options.dev)
        BezierDebugDraw::SetSink([](const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds) {
            engine::DebugDraw::line(from, to, colour, seconds);
        });

    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr, "tiltrally: no display found, running headless\n");
        options.headless = true;
    }
    try {
        if (options.dataDir) engine::storage::DataFolder::setOverride(*options.dataDir);
        if (options.assetsDir) engine::Resources::setRoot(*options.assetsDir);
        if (!assetsLookRight(engine::Resources::root())) {
            // Without this the run would go on with "not in this build" lines and never race.
            std::fprintf(stderr, "tiltrally: no game assets in %s (it needs the folders Maps and Vehicles; "
                                 "--assets names the folder)\n", engine::Resources::root().string().c_str());
            return 1;
        }

        // Decided after the window was tried: a display that does not answer runs headless too.
        Platform platform = makePlatform(options);
        // A race against another process keeps step with it on the real clock.
        const bool linkedRace = options.quickRace && options.quickRace->multiplayer;
        const bool realTimeAsked = options.realTime;
        if (linkedRace && options.headless) options.realTime = true;
        // A headless start with nothing asked for is the demo: one lap of Northern Hills with the
        // line follower at the wheel, ending with the printed results.
        const bool demo = options.headless && !options.quickRace && options.frames < 0 && !options.developer.scene &&
                          !options.inputScript;
        if (demo) {
            QuickRaceOptions race;
            race.laps = 1;
            options.quickRace = race;
            options.autopilot = true;
            std::printf("tiltrally: headless demo race (see --help for a race of your own)\n");
        }
        if (options.screenshot && !platform.renderer->hasWindow()) {
            // Running on and exiting 0 would look like a written picture.
            std::fprintf(stderr, "tiltrally: --screenshot needs a window; no picture written\n");
            return 1;
        }

        engine::EngineOptions engineOptions;
        engineOptions.headless = options.headless;
        engineOptions.realTimeClock = options.realTime;
        engineOptions.seed = options.seed ? *options.seed : seedFromClock();
        engine::Log::info("seed {}{}", engineOptions.seed, options.seed ? "" : " (from the clock; --seed repeats this run)");
        // Made before the engine so that they outlive every source and agent the engine still holds.
        auto audio = engine::AudioSystem::create(options.headless);
        if (!options.headless && !engine::Log::enabled() &&
            dynamic_cast<engine::NullAudioBackend*>(&audio->backend()) != nullptr)
            std::fprintf(stderr, "tiltrally: no sound device found, the game runs silent\n");
        engine::AgentRuntime agentRuntime;
        engine::UiSystem ui;
        engine::Engine engine(engineOptions);
        engine.addSystem(*platform.input);
        engine.addSystem(*platform.renderer);
        engine.addSystem(*audio);
        engine.addSystem(agentRuntime);
        engine.addSystem(ui);
        engine::PhysicsWorld physics(engine);  // headless runs simulate the same world
        engine::PhysicsRayCaster agentRays;       // the agents' ray sensors and sight tests
        agentRuntime.setRayCaster(&agentRays);
        if (!platform.renderer->hasWindow()) {
            // Nobody sees a headless frame: the scene and the interface are not gathered for drawing.
            platform.renderer->setDrawsFrames(false);
            ui.setBuildsDrawList(false);
        }
        chooseLink();
        game::registerGameContent();
        // The desktop game records its opponents' laps in "statistics" of the data folder.
        KiController::SetStatisticsEnabled(true);
        engine.scenes().load(game::kBootScene);
        std::unique_ptr<InputScript> script;
        if (options.inputScript) {
            std::string error;
            auto commands = InputScript::load(*options.inputScript, error);
            if (!commands) {
                std::fprintf(stderr, "tiltrally: --input-script: %s\n", error.c_str());
                return 2;
            }
            InputScript::Hooks hooks;
            hooks.ui = &ui;
            hooks.renderer = platform.renderer.get();
            hooks.autopilot = std::make_unique<LineFollowingPhone>(options.autopilotItems);
            hooks.autopilotOn = options.autopilot;
            engine::SdlWindow* window = platform.window.get();
            engine::Input* input = platform.input.get();
            hooks.resize = [window, input](int w, int h) {
                if (window)
                    window->setSize(w, h);
                else
                    input->state().setScreenSize({w, h});
            };
            script = std::make_unique<InputScript>(std::move(*commands), std::move(hooks));
            engine.addSystem(*script);
        } else if (options.autopilot) {
            platform.input->setSource(std::make_unique<LineFollowingPhone>(options.autopilotItems));
            platform.sdlInput = nullptr;
        }
        // F2 in a developer window: the panels with the object inspector (shown at once with --editor).
        std::unique_ptr<engine::ObjectInspector> inspector;
        std::unique_ptr<RouteEditorPanel> routePanel;
        std::unique_ptr<engine::DevPanels> devPanels;
        if (options.dev && platform.window && platform.sdlInput) {
            inspector = std::make_unique<engine::ObjectInspector>(engine);
            routePanel = std::make_unique<RouteEditorPanel>(engine);
            devPanels = std::make_unique<engine::DevPanels>(
                *platform.window, static_cast<engine::GlRenderer&>(*platform.renderer), *platform.sdlInput);
            devPanels->setContent([&inspector, &routePanel] {
                inspector->draw();
                routePanel->draw();
            });
            devPanels->setVisible(options.developer.editor);
        }
        // Every quick race prints its results; a headless one without --frames also ends by itself.
        std::optional<HeadlessRaceEnd> raceEnd;
        if (options.quickRace) raceEnd.emplace(engine, options.quickRace->gameMode);
        std::unique_ptr<DevSession> devSession;
        if (DevSession::wanted(options)) devSession = std::make_unique<DevSession>(engine, options);
        const bool endsByItself = raceEnd && options.headless && options.frames < 0 && !devSession && !script;
        if (options.traceCars && !CarTrace::Begin(engine, *options.traceCars)) return 1;
        LinkedRaceStart* linkedStart = nullptr;
        if (linkedRace)
            linkedStart = &LinkedRaceStart::Begin(engine, *options.quickRace);
        else if (options.quickRace && !startQuickRace(engine, *options.quickRace))
            return 2;
        int raceExitCode = 0;
        MenuPipeline::SetDeveloperMode(options.dev);
        // Without a race or a developer scene to start, the game opens in the menu.
        if (!options.quickRace && !options.developer.scene && !options.developer.debugRace) openMainMenu(engine);

        // A window measures its frames (vertical sync paces them). A real-time headless run sleeps:
        // --realtime to a phone's 60 frames per second (the physics keeps its fixed 50 Hz step, so
        // one frame in six runs none), a linked race by itself to one frame per physics step.
        const int stepsPerSecond = static_cast<int>(std::lround(1.0 / engineOptions.headlessFrameTime));
        engine::RealTimeFrames pacer(!options.headless ? 0 : realTimeAsked ? kRealTimeFramesPerSecond : stepsPerSecond);
        const bool paced = !options.headless || options.realTime;
        int frame = 0;
        while (!engine.quitRequested() && (options.frames < 0 || frame < options.frames)) {
            if (options.screenshot && frame == options.frames - 1) platform.renderer->requestCapture();
            if (paced)
                engine.runFrame(pacer.nextFrame());
            else
                engine.runFrame();
            ++frame;
            if (devSession && devSession->afterFrame(frame)) engine.requestQuit();
            if (linkedStart) {
                const std::optional<int> over = endsByItself ? raceEnd->AfterFrame() : std::nullopt;
                if (const std::optional<int> code = linkedStart->AfterFrame(over)) {
                    raceExitCode = *code;
                    engine.requestQuit();
                }
            } else if (endsByItself) {
                if (const std::optional<int> over = raceEnd->AfterFrame()) {
                    raceExitCode = *over;
                    engine.requestQuit();
                }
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
        if (devSession) runExitCode = devSession->finish();
        if (script) {
            engine.removeSystem(*script);
            if (script->exitCode() && *script->exitCode() != 0) runExitCode = *script->exitCode();
        }
        if (raceExitCode != 0) runExitCode = raceExitCode;
        if (options.headless && runExitCode == 0 && SavingSystem::AnySaveFailed()) {
            std::fprintf(stderr, "tiltrally: a record could not be saved (see above)\n");
            runExitCode = 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiltrally: %s\n", e.what());
        return 1;
    }
    return runExitCode;
}
