// A headless menu on a 1280 x 720 screen: a scratch data folder, the game flow, and "Menu-Alpha"
// built with its list; presses go through the same helper as the input scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameFlowController.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/SceneNames.h"
#include "engine/core/Scene.h"
#include "core/User.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "frontend/UiPress.h"
#include "frontend/menu/ContentElement.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/menu/MenuScene.h"
#include "frontend/menu/MenuSelectionScrollbar.h"
#include "support/EngineFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace menu_test {

// Sets up a menu in an engine with a fixed screen size, keeping user data in a scratch folder.
// Construction prepares storage, the user singletons, the UI system and empty scenes; open then
// builds the game flow and the menu, and has to be called before menu, list or flow is used. After
// that, tests tap elements by name or text and read the header, the entries and the texts back.
// The destructor undoes the process-wide changes so that the next test starts fresh.
class MenuFixture : public testsupport::EngineFixture {
protected:
    MenuFixture() {
        // The folder is redirected before the singletons are discarded, so the instances created
        // afterwards work on the scratch folder and not on real user data.
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();
        MenuSettings::DiscardInstance();
        ui.setScreenSize(glm::ivec2(1280, 720));
        engine().addSystem(ui);
        User::Instance().userInformation.hasPlayedBefore = true;
        // Empty stand-ins for the scenes the menu leaves to, so a start loads something light.
        std::vector<std::string> scenes{SceneNames::tutorial};
        for (const auto& map : MapDatabase::GetAllMapInformations()) scenes.push_back(map.mapInternalName);
        for (const auto& name : scenes)
            if (!engine::SceneRegistry::has(name)) {
                // Only names that are still free get an empty scene, and only those are noted in
                // standIns_. The destructor can then remove them without touching recipes that
                // others registered.
                engine::SceneRegistry::add(name, [](engine::Scene&) {});
                standIns_.push_back(name);
            }
    }
    ~MenuFixture() override {
        // The engine belongs to the base class and outlives ui, so ui has to be taken out before
        // it is destroyed.
        engine().removeSystem(ui);
        User::DiscardInstance();
        MenuSettings::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
        for (const auto& name : standIns_) engine::SceneRegistry::remove(name);
    }

    void open(int poolSize = MenuSelectionScrollbar::kMinimumPoolSize) {
        // The game flow is created before the menu that works with it, and the three frames let
        // both start before a test looks at them.
        flow_ = &engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
        menu_ = &MenuScene::Build(engine().createObject(MenuPipeline::kObjectName), poolSize);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame();
    }
    // Taps a shown element and lets the list settle.
    bool tap(const std::string& nameOrText, int settle = 30) {
        // The result is kept from the moment of the tap, because the frames that follow may
        // already have removed or replaced the element.
        const bool done = UiPress::tap(engine(), ui, nameOrText);
        frames(settle);
        return done;
    }
    bool shown(const std::string& nameOrText) { return UiPress::findShown(engine(), ui, nameOrText) != nullptr; }
    MenuPipeline& menu() { return *menu_; }
    // Valid only after open, since menu_ is null until then.
    MenuSelectionScrollbar& list() { return *menu_->menuSelectionScrollbar.get(); }
    GameFlowController& flow() { return *flow_; }
    MenuSettings& settings() { return MenuSettings::Instance(); }
    std::string header() {
        // A page may show either kind of header: "Header" wins if both are found, and "-" stands
        // for neither.
        auto* t = engine().find("Header");
        auto* b = engine().find("BigHeader");
        if (t) return t->getComponent<engine::Text>()->text();
        return b ? b->getComponent<engine::Text>()->text() : "-";
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        // Goes by entry index, so the texts come out in the list's own order.
        for (int i = 0; i < list().NumberOfEntries(); ++i) out.push_back(list().Entry(i).text1->text());
        return out;
    }
    std::string text(const std::string& object) {
        auto* o = engine().find(object);
        // Gives "<hidden>" both when the object is not found and when it carries no text, so a
        // test can compare without checking for null.
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text() : "<hidden>";
    }

    storage_test::TempFolder data_;
    engine::UiSystem ui;
    // Both point at components owned by the engine's objects, so the fixture does not delete them.
    GameFlowController* flow_ = nullptr;
    MenuPipeline* menu_ = nullptr;
    std::vector<std::string> standIns_;
};

}  // namespace menu_test
