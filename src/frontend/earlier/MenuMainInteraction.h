// The earlier master menu's main sub-menu: the demo track, the multiplayer and map-testing
// sub-menus and the earlier interface.
#pragma once

#include "frontend/earlier/MenuInteractionBase.h"

class MenuMainInteraction : public MenuInteractionBase {
public:
    void Button_EnterSingleplayer();
    void Button_EnterMultiplayer();
    void Button_EnterMapTesting();
    void Button_EnterAlphaMainMenu();
};
