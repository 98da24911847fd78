/*
 * Gives sub-menus their route to the controller, null while none is registered.
 */
#include "frontend/earlier/MenuInteractionBase.h"

#include "frontend/earlier/MasterMenuController.h"

// Pure virtual in the header, but derived destructors still call it, so it needs a body.
MenuInteractionBase::~MenuInteractionBase() = default;
MasterMenuController* MenuInteractionBase::menu() { return MasterMenuController::Instance; }
