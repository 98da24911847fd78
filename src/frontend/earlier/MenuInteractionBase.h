// The sub-menus of the earlier master menu: each is a template made under the controller and
// reaches it through MasterMenuController::Instance.
#pragma once

#include "engine/core/Component.h"

class MasterMenuController;

class MenuInteractionBase : public engine::Component {
public:
    ~MenuInteractionBase() override = 0;

protected:
    static MasterMenuController* menu();
};

// The singleplayer sub-menu has no behaviour of its own (its entry starts the demo directly).
class MenuSingleplayerInteraction : public MenuInteractionBase {};
