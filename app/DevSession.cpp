/*
 * Runs a developer session around the engine's frame loop. check validates the options and queues
 * editor values, then the constructor copies the choices into the shared DevRaceOptions, registers
 * the report with the engine and loads the scene. afterFrame attaches the path tools once a car is
 * ready and tells the loop when to stop, and finish turns the outcome into an exit code. The
 * timeout flag set in afterFrame is what finish reads, so it belongs after the last frame.
 */
#include "DevSession.h"

#include <cstdio>
#include <string>

#include "core/RaceParticipant.h"
#include "engine/core/EditorFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/FileToPathTransformer.h"
#include "prototypes/PathToFileStorer.h"
#include "testbench/DebugOverlayToggle.h"
#include "testbench/DevEditorFields.h"
#include "testbench/DevRaceOptions.h"
#include "testbench/DevReport.h"
#include "testbench/TestScenes.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleSpawner.h"

namespace {

constexpr int kBadValue = 2;
constexpr int kCouldNotEnd = 3;
constexpr double kDebugRaceLimit_s = 15.0 * 60.0;  // game time
constexpr double kTestSceneDuration_s = 30.0;     // game time of a headless test scene without --frames

// The car the camera follows in a developer scene: the human player's, else the first car.
Vehicle* followedCar(engine::Engine& engine) {
    // A player's car ends the search wherever it stands in the list, while the first usable car is
    // only remembered as a fallback. The result is null as long as no car is set up with a body.
    Vehicle* first = nullptr;
    for (Vehicle* car : engine.findComponents<Vehicle>()) {
        if (!car->IsSetUp() || car->rigidbody == nullptr) continue;
        if (car->raceParticipant != nullptr && car->raceParticipant->IsPlayer()) return car;
        if (first == nullptr) first = car;
    }
    return first;
}

}  // namespace

bool DevSession::wanted(const CommandLine& options) {
    const DevOptions& d = options.developer;
    // The scene, debug race and test driver options count even without --dev; it is check that
    // refuses that mix.
    return options.dev || d.listScenes || !d.sets.empty() || d.recordPath || d.replayPath || d.scene || d.debugRace ||
           d.testDrivers;
}

std::optional<int> DevSession::check(const CommandLine& options) {
    const DevOptions& d = options.developer;
    // Listing comes before every other test, so it works without --dev and whatever else is on the
    // command line.
    if (d.listScenes) {
        for (const std::string& name : testbench::developerSceneNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if ((d.scene || d.debugRace || d.testDrivers) && !options.dev) {
        std::fprintf(stderr, "tiltrally: --scene, --debug-race and --test-drivers need --dev\n");
        return kBadValue;
    }
    if (d.scene) {
        bool known = false;
        for (const std::string& name : testbench::developerSceneNames()) known = known || name == *d.scene;
        if (!known) {
            std::fprintf(stderr, "tiltrally: --scene: no such scene '%s' (tiltrally --list-scenes lists them)\n",
                         d.scene->c_str());
            return kBadValue;
        }
    }
    // Once this has passed, the constructor can treat any value other than multi and single as ki.
    if (d.debugRace && *d.debugRace != "ki" && *d.debugRace != "multi" && *d.debugRace != "single") {
        std::fprintf(stderr, "tiltrally: --debug-race: no such choice '%s' (one of: ki, multi, single)\n",
                     d.debugRace->c_str());
        return kBadValue;
    }
    if (d.testDrivers) {
        if (*d.testDrivers < 1 || *d.testDrivers > 6) {
            std::fprintf(stderr, "tiltrally: --test-drivers: %d is not a number of drivers (1 to 6)\n", *d.testDrivers);
            return kBadValue;
        }
        // An absent --debug-race is accepted because ki is the default. The scene name is already
        // known to exist at this point, so this test only has to tell track scenes from the
        // others.
        if (!d.scene || !testbench::isTrackScene(*d.scene) || (d.debugRace && *d.debugRace != "ki")) {
            std::fprintf(stderr, "tiltrally: --test-drivers needs --scene with a track scene (Alpha_Map_005...) "
                                 "and the ki debug race\n");
            return kBadValue;
        }
    }
    testbench::registerDevEditorFields();
    // Clearing first means the queue holds only this command line's assignments. The loop then
    // stops at the first one that queue reports as wrong.
    engine::EditorFields::clearQueued();
    for (const std::string& assignment : d.sets) {
        const std::string error = engine::EditorFields::queue(assignment);
        if (!error.empty()) {
            std::fprintf(stderr, "tiltrally: --set: %s\n", error.c_str());
            return kBadValue;
        }
    }
    return std::nullopt;
}

DevSession::DevSession(engine::Engine& engine, const CommandLine& options)
    : engine_(engine), options_(options), report_(std::make_unique<DevReport>()) {
    // options_ keeps a reference and not a copy, so the CommandLine must outlive the session.
    const DevOptions& d = options.developer;
    DevRaceOptions::direction = options.sceneDirection;
    // A route editor's race drives the direction it edits (normal unless --direction says).
    if (d.scene && testbench::isRouteEditorScene(*d.scene) && !DevRaceOptions::direction)
        DevRaceOptions::direction = RaceDirection::NORMAL;
    // These are static fields shared with the race code. They are filled before any scene is
    // loaded below, and empty optionals mean that the command line made no choice.
    DevRaceOptions::laps = options.sceneLaps;
    DevRaceOptions::track = options.sceneTrack;
    DevRaceOptions::editor = d.editor;
    DevRaceOptions::testDrivers = d.testDrivers;
    if (d.debugRace)
        DevRaceOptions::mode = *d.debugRace == "multi"    ? SingleMultiPlayerMode::Map_Testing_Multi
                               : *d.debugRace == "single" ? SingleMultiPlayerMode::Map_Testing_Single
                                                          : SingleMultiPlayerMode::Map_Testing_KI;
    // The engine gets a reference to the report that report_ owns, which is why the destructor has
    // to remove it again before report_ is freed.
    engine_.addSystem(*report_);
    if (options.dev) {
        engine::SceneObject& tools = engine_.createObject("DeveloperTools");
        tools.keepAcrossScenes();
        tools.addComponent<DebugOverlayToggle>();
    }
    if (d.scene) {
        std::printf("tiltrally: developer scene %s\n", d.scene->c_str());
        std::fflush(stdout);
        const std::optional<std::string> base = testbench::baseSceneOf(*d.scene);
        // A scene with a base is an addition to it: the base is loaded first and the requested
        // scene is put on top additively, so both are present.
        if (base) {
            engine_.scenes().load(*base);
            engine_.scenes().load(*d.scene, engine::LoadSceneMode::Additive);
        } else {
            engine_.scenes().load(*d.scene);
        }
        // Only an unattended track race ends by its result. With --frames 600, for example, this
        // stays false and afterFrame never asks to stop. The base is tested where there is one,
        // because the requested scene may only be the layer on top of a track.
        headlessRace_ = options.headless && options.frames < 0 && testbench::isTrackScene(base.value_or(*d.scene)) &&
                        !testbench::isRouteEditorScene(*d.scene);
    }
}

DevSession::~DevSession() { engine_.removeSystem(*report_); }

void DevSession::attachPathTools() {
    const DevOptions& d = options_.developer;
    // Leaves once neither tool is still waiting. With only --record-path, the search for a car
    // stops as soon as the recorder is attached.
    if ((!d.recordPath || recorderAttached_) && (!d.replayPath || ghostAttached_)) return;
    Vehicle* car = followedCar(engine_);
    // Cars may not be set up in the first frames, so this simply tries again after the next one.
    if (car == nullptr) return;
    if (d.recordPath && !recorderAttached_) {
        recorderAttached_ = true;
        // The recorder sits on the object that carries the rigid body, which followedCar
        // guarantees is there. It gets its path before recording starts.
        auto& recorder = car->rigidbody->object().addComponent<PathToFileStorer>();
        recorder.filePath = *d.recordPath;
        recorder.startRecording();
    }
    if (d.replayPath && !ghostAttached_) {
        // The ghost is the followed car's visible body alone: no physics, no control.
        ghostAttached_ = true;
        engine::SceneObject& ghost = engine_.createObject("PathGhost");
        engine::Resources::instantiate(VehicleSpawner::ModelPath(car->internalName, "TotalP"), glm::vec3(0.0f),
                                       glm::quat(1, 0, 0, 0), &ghost);
        ghost.addComponent<FileToPathTransformer>().filePath = *d.replayPath;
    }
}

bool DevSession::afterFrame(int) {
    attachPathTools();
    // Both limits use the fixed-step clock, so they count simulated time however fast a headless
    // run goes.
    const double gameTime = engine_.time().fixedTime;
    if (headlessRace_) {
        if (report_->allFinished()) return true;
        if (gameTime >= kDebugRaceLimit_s) {
            timedOut_ = true;
            return true;
        }
        // A race still under way returns here, which keeps the shorter limit for test scenes below
        // from cutting it off.
        return false;
    }
    // A headless test scene without --frames: its subjects have had their time.
    return options_.headless && options_.frames < 0 && options_.developer.scene && gameTime >= kTestSceneDuration_s;
}

int DevSession::finish() {
    if (options_.dev) report_->print();
    // Only the race limit in afterFrame sets this flag, so every other way of ending gives 0, even
    // with unfinished cars in the report.
    if (!timedOut_) return 0;
    std::string names;
    for (const std::string& name : report_->unfinished()) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "tiltrally: the debug race did not end within 15 game minutes; not finished: %s\n",
                 names.empty() ? "nobody was racing" : names.c_str());
    return kCouldNotEnd;
}
