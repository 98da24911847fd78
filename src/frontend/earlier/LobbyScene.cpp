/*
 * Builds the lobby's object tree: a root with the controller and the pipeline, three view panels,
 * and a main menu button outside their line. The view helper connects each handler to the two
 * shared components and appends its panel to the pipeline, so the order of the view calls is the
 * order in which the player meets them. The buttons call the handlers through plain pointers and
 * pass a choice by its internal name.
 */
#include "frontend/earlier/LobbyScene.h"

#include <string>

#include "core/MapDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "frontend/earlier/EarlierWidgets.h"
#include "frontend/earlier/LobbyController.h"
#include "frontend/earlier/LobbyViewInteractions.h"
#include "frontend/earlier/LobbyViewPipeline.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleInformation.h"

using namespace earlier_ui;

namespace {

// Handler needs the two ref fields of LobbyViewInteraction. The handler is returned rather than
// the panel, because its object() gives the panel for adding buttons.
template <class Handler>
Handler& view(engine::SceneObject& root, const std::string& name, const std::string& title, LobbyViewPipeline& pipeline,
              LobbyController& lobby) {
    auto& panel = rect(root, name, {0.5f, 0.5f}, {0, -20}, {760, 560}, &kPanel);
    label(panel, "Title", {0.5f, 1}, {0, -45}, {700, 60}, 36.0f, title);
    auto& handler = panel.addComponent<Handler>();
    handler._lobbyViewPipeline = &pipeline;
    handler._menuInputHandler = &lobby;
    pipeline.Views.push_back(panel.ref());
    return handler;
}

// Choice buttons under the view's title: one column for up to five, two columns beyond.
template <class Row, class Pick>
void choices(engine::SceneObject& panel, const std::vector<Row>& rows, Pick pick) {
    // Five is what fits: the fifth button ends 456 units below the panel's top and the back button
    // begins at 474, while a sixth would reach 526.
    const size_t columns = rows.size() > 5 ? 2 : 1;
    // Rounds up, so the left column takes the odd row: seven rows give four and three. With no
    // rows this is 0, but the loop that divides by it does not run.
    const size_t perColumn = (rows.size() + columns - 1) / columns;
    const float width = columns == 1 ? 460.0f : 330.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Of seven rows, index 3 is the last on the left (y -330) and index 4 the first on the
        // right (y -120). The centres are 350 apart and the buttons 330 wide, which leaves a gap
        // of 20.
        const float x = columns == 1 ? 0.0f : (i < perColumn ? -175.0f : 175.0f);
        const float y = -120.0f - 70.0f * static_cast<float>(i % perColumn);
        pick(panel, glm::vec2(x, y), width, rows[i]);
    }
}

}  // namespace

void buildLobbyScene(engine::Scene& scene) {
    auto& root = canvas(scene, "Lobby");
    fill(root);
    auto& lobby = root.addComponent<LobbyController>();
    auto& pipeline = root.addComponent<LobbyViewPipeline>();

    auto& car = view<SelectCarViewInteraction>(root, "View_SelectCar", "Choose your car", pipeline, lobby);
    std::vector<VehicleInformation> cars;
    // Cars not available to the user are dropped before the layout, so they leave no gaps and do
    // not count towards the second column.
    for (const VehicleInformation& info : VehicleDatabase::GetAllVehicleInformations())
        if (info.availableForUser) cars.push_back(info);
    choices(car.object(), cars, [&car](engine::SceneObject& panel, glm::vec2 at, float width, const VehicleInformation& info) {
        auto* handler = &car;
        // Copied because info refers into the local cars list, which is gone when the scene is
        // built, while the click callback runs later. The handler goes along as a pointer held by
        // value for the same reason.
        const std::string name = info.vehicleInternalName;
        button(panel, "Bt_selectCar_" + name, {0.5f, 1}, at, {width, 56}, info.vehicleDisplayName,
               [handler, name] { handler->Bt_selectCar(name); });
    });
    auto* carView = &car;
    button(car.object(), "Bt_goBack", {0.5f, 0}, {0, 30}, {300, 56}, "Back", [carView] { carView->Bt_goBack(); });

    auto& map = view<SelectMapViewInteraction>(root, "View_SelectMap", "Choose the track", pipeline, lobby);
    choices(map.object(), MapDatabase::GetAvailableMaps(), [&map](engine::SceneObject& panel, glm::vec2 at, float width, const MapInformation& info) {
        auto* handler = &map;
        const std::string name = info.mapInternalName;
        button(panel, "Bt_SelectMap_" + name, {0.5f, 1}, at, {width, 56}, info.mapDisplayName,
               [handler, name] { handler->Bt_SelectMap(name); });
    });
    auto* mapView = &map;
    button(map.object(), "Bt_goBack", {0.5f, 0}, {0, 30}, {300, 56}, "Back", [mapView] { mapView->Bt_goBack(); });

    auto& start = view<StartRaceViewInteraction>(root, "View_StartRace", "Ready to race?", pipeline, lobby);
    auto* startView = &start;
    label(start.object(), "Text_Waiting", {0.5f, 0.5f}, {0, 40}, {700, 80}, 26.0f,
          "Start tells the other phone that this one is ready.\nThis earlier lobby no longer loads the track.");
    button(start.object(), "Bt_StartGame", {0.5f, 0}, {0, 110}, {360, 70}, "Start", [startView] { startView->Bt_StartGame(); });

    // Made with rect instead of view, which keeps it out of the pipeline's Views: showOnly does
    // not hide it, so it stays available beside whichever view is open. Without a colour the
    // holder has no image, and only its button is seen.
    auto& back = rect(root, "BackToMenu", {0, 1}, {20, -20}, {220, 50});
    auto& backHandler = back.addComponent<BackToMenuViewInteraction>();
    backHandler._lobbyViewPipeline = &pipeline;
    backHandler._menuInputHandler = &lobby;
    auto* backView = &backHandler;
    button(back, "Bt_goBackToMainMenu", {0.5f, 0.5f}, {0, 0}, {220, 50}, "Main menu", [backView] { backView->Bt_goBackToMainMenu(); });
}
