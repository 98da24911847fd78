// The earlier lobby's views in a line (car, track, start): one shows at a time; stepping past
// either end only reports it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class LobbyViewPipeline : public engine::Component {
public:
    std::vector<engine::ObjectRef> Views;
    int currentViewIndex = 0;

    // False (logged) at the last view, or without views.
    bool ShowNextView();
    // False (logged) at the first view, or without views.
    bool ShowPreviousView();
    void bt_goBackToMainMenu();

    void onCreate() override;

private:
    bool showOnly(int index);
};
