/*
 * Fills the map-testing list and routes its clicks. The adapter loads the specifications once in
 * onStart, and Refresh() makes a row for each, with FillItem giving the row its texts and its
 * menu. A click reads the scene name back from the row's label and passes it to loadMap.
 */
#include "frontend/earlier/MenuMapTestingInteraction.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Json.h"
#include "frontend/earlier/EarlierWidgets.h"
#include "frontend/earlier/MasterMenuController.h"

using earlier_ui::onClick;
using earlier_ui::setText;
using earlier_ui::textOf;

void View_MapSelectionButton::onStart() {
    onClick(button_Single, [this] { connectSingle(); });
    onClick(button_Multi, [this] { connectMulti(); });
}

void View_MapSelectionButton::Show(const Map_DisplayItem& item) {
    setText(sceneName, item.Identifier());
    setText(displayName, item.DisplayName());
}

// The label is the row's only record of its scene, so a click passes on whatever text Show() put
// there.
std::string View_MapSelectionButton::SceneName() const { return textOf(sceneName); }

void View_MapSelectionButton::connectSingle() {
    if (menuMapTestingInteraction) menuMapTestingInteraction->loadMap(SceneName());
}

void View_MapSelectionButton::connectMulti() {
    if (menuMapTestingInteraction) menuMapTestingInteraction->loadMap(SceneName());
}

std::vector<Map_DisplayItem> ScrollViewAdapter_Maps::LoadItems(const std::vector<std::string>& specificationPaths) {
    std::vector<Map_DisplayItem> items;
    for (const std::string& path : specificationPaths) {
        // The paths carry no extension, so the lookup supplies ".json".
        if (!engine::Resources::findFile(path, {".json"})) {
            engine::Log::warning("map testing: no track specification \"{}\"; left out of the list", path);
            continue;
        }
        Map::Specification specification;
        bool read = false;
        // An exception from reading or parsing leaves read false, so the check below drops this
        // one asset and the loop goes on: with one broken file out of four, three items are
        // returned.
        try {
            read = engine::storage::fromJson(specification, engine::Resources::loadJson(path));
        } catch (const std::exception& e) {
            engine::Log::warning("map testing: {}", e.what());
        }
        // The scene name is also the row's Identifier(), so items without one could not be told
        // apart and would count as a single row.
        if (!read || specification.sceneName.empty()) {
            engine::Log::warning("map testing: the track specification \"{}\" names no scene; left out of the list", path);
            continue;
        }
        items.emplace_back(std::move(specification));
    }
    return items;
}

void ScrollViewAdapter_Maps::onStart() {
    ToBeDisplayed = LoadItems(kSpecifications);
    Refresh();
}

void ScrollViewAdapter_Maps::FillItem(engine::SceneObject& row, const Map_DisplayItem& item) {
    if (auto* view = row.getComponentInChildren<View_MapSelectionButton>(true)) {
        // Rows come from a template and do not know their menu; until this is set, their clicks do
        // nothing.
        view->menuMapTestingInteraction = menuMapTestingInteraction;
        view->Show(item);
    }
}

void MenuMapTestingInteraction::loadMap(const std::string& /*sceneName*/) {
    engine::Log::error("da war früher mal lobby input storage, ersetzten bitte");
}

void MenuMapTestingInteraction::BTN_Back() {
    if (MasterMenuController* m = menu()) m->Home();
}
