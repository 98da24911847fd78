// The earlier race interface's results panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class UI_Controller_Main;

class RaceResultsInteraction : public engine::Component {
public:
    void SetUIManagement(UI_Controller_Main* ui) { uiManagement = ui; }
    UI_Controller_Main* UIManagement() const { return uiManagement; }
    void Home();
    void BTN_Home() { Home(); }
    void Refresh() {}

private:
    UI_Controller_Main* uiManagement = nullptr;  // not owned; lives in the same scene
};
