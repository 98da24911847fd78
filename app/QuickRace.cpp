#include "QuickRace.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameFlowController.h"
#include "core/IMapController.h"
#include "core/MapDatabase.h"
#include "core/MenuPipelineHooks.h"
#include "core/MenuSettings.h"
#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/UserNameRule.h"
#include "frontend/audio/AudioController.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/Vehicle.h"

namespace {

// The menu as the game flow sees it when a race is started from the command line.
class CommandLineMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return MenuSettings::Instance(); }
};

bool hasComponentNamed(engine::Engine& engine, const char* objectName, bool (*test)(engine::SceneObject&)) {
    engine::SceneObject* object = engine.find(objectName);
    return object && test(*object);
}


}  // namespace

bool startQuickRace(engine::Engine& engine, const QuickRaceOptions& options) {
    const std::string& scene = MapDatabase::GetSceneName(options.track);
    if (!engine::SceneRegistry::has(scene)) {
        std::fprintf(stderr, "tiltrally: the track %s (scene %s) is not in this build\n", enumName(options.track).c_str(),
                     scene.c_str());
        return false;
    }
    std::printf("tiltrally: quick race on %s (%s), %s, %d laps, %s opponents, %s in %s\n",
                MapDatabase::GetMapInformation(options.track).mapDisplayName.c_str(), scene.c_str(),
                options.direction == RaceDirection::NORMAL ? "normal direction" : "reversed",
                options.laps, enumName(options.difficulty).c_str(), enumName(options.car).c_str(),
                enumName(options.paint).c_str());
    std::fflush(stdout);  // before the game flow's and the scene's own reports

    // The menu's Start: its choices go into the menu record, and the game flow takes it from there.
    MenuSettings& menu = MenuSettings::Instance();
    menu.singleMultiPlayerMode = SingleMultiPlayerMode::Singleplayer;
    menu.gameMode = options.gameMode;
    menu.selectedMap = options.track;
    menu.mapDirection = options.direction;
    menu.numberOfLaps = options.laps;
    menu.kiType = options.difficulty;
    menu.vehicleMainPlayer = options.car;
    menu.materialOfMainPlayer = options.paint;
    menu.tournamentMaps.fill({options.track, options.direction});
    leaveMenuWithSettings(engine);
    return true;
}

void leaveMenuWithSettings(engine::Engine& engine) {
    // The sound the menu would have set up: the saved car and music levels, and the menu's music.
    if (AudioController::Instance() == nullptr) AudioController::Create();
    if (AudioController* audio = AudioController::Instance()) {
        audio->ApplySavedLevels();
        audio->PlayMusic(Playlists::MENU);
    }
    auto& flow = engine.createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    const MenuSettings& menu = MenuSettings::Instance();
    if (menu.gameMode == GameMode::TOURNAMENT) flow.SetTournamentLaps(menu.numberOfLaps);
    CommandLineMenu commandLineMenu;
    // The menu sends a player without a name to the tutorial's name page first; a quick race
    // skips it, so a fresh data folder races as "Player" (for this run only: nothing is saved).
    std::string& savedName = User::Instance().settings.username;
    const std::string keptName = savedName;
    if (UserNameRule::Clean(savedName).empty()) savedName = kStandInPlayerName;
    flow.OnLeavingMenu(commandLineMenu);
    savedName = keptName;
    // The scene arrives asynchronously; once it is there, say what of a race it lacks.
    engine.after(1.0, [&engine] { reportMissingRaceParts(engine); });
}

std::string playerNameForRace() {
    const std::string& saved = User::Instance().settings.username;
    return UserNameRule::Clean(saved).empty() ? std::string(kStandInPlayerName) : saved;
}

void reportMissingRaceParts(engine::Engine& engine) {
    // What a race needs from the scene beyond the track and the camera; each missing part is named.
    std::vector<std::string> missing;
    if (!hasComponentNamed(engine, IMapController::kObjectName,
                           [](engine::SceneObject& o) { return o.getComponent<IMapController>() != nullptr; }))
        missing.push_back("the race scene builder on \"MapController\" (no grid, no cars, no sensors)");
    if (!hasComponentNamed(engine, "RaceController",
                           [](engine::SceneObject& o) { return !o.components().empty(); }))
        missing.push_back("the race controller on \"RaceController\" (no race, no countdown)");
    if (!hasComponentNamed(engine, MainCameraControl::kObjectName,
                           [](engine::SceneObject& o) { return o.getComponent<MainCameraControl>() != nullptr; }))
        missing.push_back("the race camera on \"MainCamera\"");
    if (!engine::SceneRegistry::has("Race-UI"))
        missing.push_back("the race interface (scene \"Race-UI\"): the scene builder waits for it, so the camera "
                          "circles the car and the countdown starts only after that wait runs out");
    size_t field = 0;
    if (engine::SceneObject* holder = engine.find("RaceController"))
        if (auto* controller = holder->getComponent<RaceControllerHooks>())
            if (const Race* race = controller->GetCurrentRace()) field = race->Participants().size();
    const size_t cars = engine.findComponents<Vehicle>().size();
    if (cars < field)
        missing.push_back("cars: " + std::to_string(cars) + " of the " + std::to_string(field) +
                          " participants could be assembled (the log with --log names what each lacks)");
    for (const std::string& part : missing) std::fprintf(stderr, "tiltrally: not in this build yet: %s\n", part.c_str());
}
