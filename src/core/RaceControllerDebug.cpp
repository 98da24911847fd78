// The race controller's operations for the debug overlay's buttons.
#include <stdexcept>

#include "core/DebugMenuData.h"
#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicles/MainCameraControl.h"

void RaceController::ToggleCameraPosition() {
    engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName);
    if (auto* camera = holder ? holder->getComponent<MainCameraControl>() : nullptr) camera->ToggleCameraPosition();
}

void RaceController::QuickSingleplayer() {
    DestroyCurrentRace();
    DebugMenuData::SingleMultiPlayerMode = SingleMultiPlayerMode::Singleplayer;
    DebugMenuData::RaceSettings = ::RaceSettings();
    DebugMenuData::RaceSettings->_mapSelectionMode = MapSelectionMode::RANDOM;
    DebugMenuData::RaceSettings->_totalRaces = 4;
    PlayerSettingsSingle player;
    player._id = 0;
    player._selectedVehicle = AvailableVehicles::CompactRallyCar;
    DebugSingleplayerMenuData::Player = player;
    DebugSingleplayerMenuData::Enemies.clear();
    for (int32_t id = 1; id <= 5; ++id) {
        PlayerSettingsSingle enemy;
        enemy._id = id;
        enemy._selectedVehicle = AvailableVehicles::CompactRallyCar;
        DebugSingleplayerMenuData::Enemies.push_back(enemy);
    }
    // The quick single race was replaced by the race loading of the game flow; the button stays
    // to show that it is gone. The race is already destroyed; the run goes on without one.
    engine::Log::error("RaceController: Quick Singleplayer no longer availabe, have a look into RaceController Race Loading");
}
