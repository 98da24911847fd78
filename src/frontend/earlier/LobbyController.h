// The earlier two-phone lobby: holds the lobby's participants and chosen track, reports this
// phone ready to the other one and would then load the track. Loading from the lobby is gone:
// when everybody is ready it only says so.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/earlier/LobbyInputStorage.h"

class LobbyController : public engine::Component {
public:
    engine::ObjectRef UIDebugInteraction;  // the debug overlay's "UIDebug", when the scene has one
    LobbyInputStorage lobbyInputStorage;

    void StoreMapName(const std::string& mapName) { lobbyInputStorage.MapName = mapName; }
    // This phone's player is ready: tells the other phone (key READY_TO_LOAD_MAP_SERVER) and goes
    // on to the track once everybody is. False (logged, nothing sent) while the lobby has no player.
    bool Bereit_Multiplayer();
    // The opponent is ready; false (logged) while the lobby has none.
    bool Command_EnemyReadyToLoadMap();
    void LoadMap(const std::string& mapName);

    void onStart() override;

private:
    void ExecuteLoadingMap();
};
