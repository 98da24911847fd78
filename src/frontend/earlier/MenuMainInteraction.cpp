/*
 * Forwards the main sub-menu's buttons to the controller and does nothing while none is
 * registered. Entering another sub-menu destroys the current one, so nothing here may touch its
 * own members after such a call.
 */
#include "frontend/earlier/MenuMainInteraction.h"

#include "frontend/earlier/MasterMenuController.h"

void MenuMainInteraction::Button_EnterSingleplayer() {
    if (MasterMenuController* m = menu()) m->LoadSingleplayerDemo();
}
void MenuMainInteraction::Button_EnterMultiplayer() {
    if (MasterMenuController* m = menu()) m->EnterMenuMultiplayer();
}
void MenuMainInteraction::Button_EnterMapTesting() {
    if (MasterMenuController* m = menu()) m->EnterMenuMapTesting();
}
void MenuMainInteraction::Button_EnterAlphaMainMenu() {
    if (MasterMenuController* m = menu()) m->EnterAlphaMainMenu();
}
