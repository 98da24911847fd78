// The earlier master menu: one controller that shows one sub-menu at a time, made from its
// template as the controller's last child; switching destroys the one shown before. It opens on
// the multiplayer sub-menu when the lobby asked for it (InMemoryDatabase), else on the main one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class MasterMenuController : public engine::Component {
public:
    std::string menuMain, menuSingleplayer, menuMultiplayer, lobbyMultiplayer, menuMapTesting;  // template paths
    engine::ObjectRef currentMenu;
    engine::ObjectRef uiDebugInteraction;  // the debug overlay's "UIDebug", when the scene has one
    static inline MasterMenuController* Instance = nullptr;

    void SwitchToMenu(const std::string& menuTemplate);
    void EnterMenuMultiplayer() { SwitchToMenu(menuMultiplayer); }
    void EnterMenuMapTesting() { SwitchToMenu(menuMapTesting); }
    void EnterMenuMain() { SwitchToMenu(menuMain); }
    void Home() { SwitchToMenu(menuMain); }
    void EnterAlphaMainMenu();
    void LoadLobbyScene();
    void LoadSingleplayerDemo();

    void onStart() override;
    void onDestroy() override;
};
