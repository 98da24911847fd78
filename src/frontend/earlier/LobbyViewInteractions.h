// The earlier lobby's view handlers, one per view of its line: choose a car, choose a track,
// start; and the way back to the main menu that was never built.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class LobbyController;
class LobbyViewPipeline;

class LobbyViewInteraction : public engine::Component {
public:
    engine::ComponentRef<LobbyViewPipeline> _lobbyViewPipeline;
    engine::ComponentRef<LobbyController> _menuInputHandler;
};

class SelectCarViewInteraction : public LobbyViewInteraction {
public:
    // The car is not kept: the lobby goes on to the track.
    void Bt_selectCar(const std::string& vehicleInternalName);
    // Back to the master menu, opened on its multiplayer view.
    void Bt_goBack();
};

class SelectMapViewInteraction : public LobbyViewInteraction {
public:
    void Bt_SelectMap(const std::string& mapName);
    void Bt_goBack();
};

class StartRaceViewInteraction : public LobbyViewInteraction {
public:
    void Bt_StartGame();
    void Bt_goBack() {}
};

class BackToMenuViewInteraction : public LobbyViewInteraction {
public:
    void Bt_goBackToMainMenu();
};
