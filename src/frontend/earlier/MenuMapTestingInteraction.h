// The earlier master menu's map-testing sub-menu: a list of the earlier track specifications,
// each row with a single- and a multiplayer button. Loading a track from here is gone (it went
// through a lobby store that no longer exists): the buttons only say so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "frontend/earlier/Map_DisplayItem.h"
#include "frontend/earlier/MenuInteractionBase.h"
#include "frontend/earlier/ScrollViewAdapter.h"

class MenuMapTestingInteraction;

class View_MapSelectionButton : public engine::Component {
public:
    engine::ObjectRef sceneName, displayName, button_Single, button_Multi;  // texts and buttons
    MenuMapTestingInteraction* menuMapTestingInteraction = nullptr;
    void Show(const Map_DisplayItem& item);
    std::string SceneName() const;
    void connectSingle();
    void connectMulti();
    void onStart() override;
};

class ScrollViewAdapter_Maps : public ScrollViewAdapter<Map_DisplayItem> {
public:
    static inline const std::vector<std::string> kSpecifications = {
        "Maps/Map_003/Specification", "Maps/Map_004/Specification", "Maps/Map_005/Specification",
        "Maps/Map_006/Specification"};
    MenuMapTestingInteraction* menuMapTestingInteraction = nullptr;

    // The items of the track-description assets at these paths, in order; a missing or unreadable
    // one is skipped with a warning.
    static std::vector<Map_DisplayItem> LoadItems(const std::vector<std::string>& specificationPaths);
    void onStart() override;

protected:
    void FillItem(engine::SceneObject& row, const Map_DisplayItem& item) override;
};

class MenuMapTestingInteraction : public MenuInteractionBase {
public:
    std::vector<std::string> availableMaps;  // not used
    void loadMap(const std::string& sceneName);
    void BTN_Back();
};
