/*
 * Describes the earlier prototype's menus in code and lists its scenes by name. Four full views
 * and two list rows are registered as templates under resource paths; the menu scene itself
 * creates only a canvas with a MasterMenuController and gives it the paths of the four views. The
 * list views pass the row paths on to their adapters in the same way. Builders connect buttons to
 * their view component and store references to the parts that the component works with.
 */
#include "frontend/earlier/EarlierMenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frontend/earlier/EarlierAlphaScenes.h"
#include "frontend/earlier/EarlierWidgets.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/LobbyScene.h"
#include "frontend/earlier/MasterMenuController.h"
#include "frontend/earlier/MenuMainInteraction.h"
#include "frontend/earlier/MenuMapTestingInteraction.h"
#include "frontend/earlier/MenuMultiplayerInteraction.h"
#include "testbench/DevRaceOptions.h"

using namespace earlier_ui;

namespace {

// These paths are the only link between a template and its users: registration, the controller and
// the list adapters all go through them.
constexpr const char* kMain = "Menu/Earlier/MenuMain";
constexpr const char* kSingleplayer = "Menu/Earlier/MenuSingleplayer";
constexpr const char* kMultiplayer = "Menu/Earlier/MenuMultiplayer";
constexpr const char* kMapTesting = "Menu/Earlier/MenuMapTesting";
constexpr const char* kDeviceRow = "Menu/Earlier/BluetoothDeviceRow";
constexpr const char* kMapRow = "Menu/Earlier/MapSelectionRow";

// The view component is created before the buttons because their handlers capture its pointer. The
// four buttons sit 80 apart and are 60 high, which leaves gaps of 20.
void mainMenu(engine::SceneObject& root) {
    fill(root);
    auto* view = &root.addComponent<MenuMainInteraction>();
    auto& panel = rect(root, "Panel", {0.5f, 0.5f}, {0, 0}, {520, 460}, &kPanel);
    label(panel, "Title", {0.5f, 1}, {0, -50}, {480, 60}, 36.0f, "Prototype menu");
    button(panel, "Button_EnterSingleplayer", {0.5f, 1}, {0, -130}, {420, 60}, "Singleplayer demo",
           [view] { view->Button_EnterSingleplayer(); });
    button(panel, "Button_EnterMultiplayer", {0.5f, 1}, {0, -210}, {420, 60}, "Multiplayer",
           [view] { view->Button_EnterMultiplayer(); });
    button(panel, "Button_EnterMapTesting", {0.5f, 1}, {0, -290}, {420, 60}, "Map testing",
           [view] { view->Button_EnterMapTesting(); });
    button(panel, "Button_EnterAlphaMainMenu", {0.5f, 1}, {0, -370}, {420, 60}, "Earlier interface",
           [view] { view->Button_EnterAlphaMainMenu(); });
}

// Never opened by the main view (its entry starts the demo track at once); kept for the controller.
void singleplayerMenu(engine::SceneObject& root) {
    fill(root);
    root.addComponent<MenuSingleplayerInteraction>();
    auto& panel = rect(root, "Panel", {0.5f, 0.5f}, {0, 0}, {520, 300}, &kPanel);
    label(panel, "Title", {0.5f, 1}, {0, -50}, {480, 60}, 36.0f, "Singleplayer");
    // Goes through the controller's shared instance, not a view component as in the other menus;
    // without an instance, Back does nothing.
    button(panel, "BTN_Back", {0.5f, 0}, {0, 50}, {420, 60}, "Back", [] {
        if (MasterMenuController::Instance) MasterMenuController::Instance->Home();
    });
}

// A titled column whose rows stack under "Content".
engine::SceneObject& listColumn(engine::SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                                const std::string& title) {
    auto& column = rect(parent, name, {0.5f, 1}, at, size, &kPanel);
    label(column, name + "_Title", {0.5f, 1}, {0, -30}, {size.x - 40, 44}, 28.0f, title);
    // The content starts 70 below the column's top, under the title, and is 80 shorter than the
    // column, so 10 stay free at the bottom. A column of 540 x 440 gets a content area of 520 x
    // 360.
    auto& content = rect(column, "Content", {0.5f, 1}, {0, -70}, {size.x - 20, size.y - 80});
    // Stacks the rows with 10 above the first and 10 between them. Rows are 70 high, so four need
    // 10 + 4 x 70 + 3 x 10 = 320 and fit into 360; a fifth would need 400.
    auto& stack = content.addComponent<engine::VerticalLayoutGroup>();
    stack.spacing = 10.0f;
    stack.paddingTop = 10.0f;
    return content;
}

// Shared by the paired and the discovered list, whose adapters are different types. Any List used
// here needs the members sampleElement, contentPanel and menuMultiplayer.
template <class List>
List& deviceList(engine::SceneObject& parent, const std::string& name, float x, const std::string& title,
                 MenuMultiplayerInteraction& view) {
    auto& content = listColumn(parent, name, {x, -110}, {540, 440}, title);
    // The adapter sits on the column, the parent of the content, so the content object holds only
    // the layout and the rows.
    auto& list = content.parent()->addComponent<List>();
    list.sampleElement = kDeviceRow;
    list.contentPanel = content.ref();
    list.menuMultiplayer = &view;
    return list;
}

// Two device columns of width 540, centred at -290 and 290, leave a gap of 40 in the middle. The
// five buttons along the bottom are 230 wide and 250 apart.
void multiplayerMenu(engine::SceneObject& root) {
    fill(root);
    auto& view = root.addComponent<MenuMultiplayerInteraction>();
    label(root, "Title", {0.5f, 1}, {0, -30}, {800, 60}, 40.0f, "Multiplayer");
    view.scrollView_PairedDevices =
        engine::ComponentRef<ScrollViewAdapter_Paired>(&deviceList<ScrollViewAdapter_Paired>(root, "PairedDevices", -290, "Paired devices", view));
    view.scrollView_DiscoveredDevices = engine::ComponentRef<ScrollViewAdapter_Discovered>(
        &deviceList<ScrollViewAdapter_Discovered>(root, "DiscoveredDevices", 290, "Discovered devices", view));
    // A plain pointer that each handler copies; the handlers run long after this function has
    // returned.
    auto* v = &view;
    auto& visible = button(root, "BTN_MakeDeviceVisible", {0.5f, 0}, {-500, 60}, {230, 60}, "Make visible", [v] { v->MakeDeviceVisible(); });
    // Finds the button's label by name, the button's own name plus "_Text". The result is used
    // unchecked, so a renamed button needs the same change here. The view keeps the reference to
    // reach the caption.
    view.TXT_MakeDeviceVisible = visible.findChild("BTN_MakeDeviceVisible_Text")->ref();
    auto& discover = button(root, "BTN_StartDiscovery", {0.5f, 0}, {-250, 60}, {230, 60}, "Start discovery", [v] { v->StartDiscovery(); });
    view.TXT_StartDiscovery = discover.findChild("BTN_StartDiscovery_Text")->ref();
    button(root, "Button_TestMutiplayer", {0.5f, 0}, {0, 60}, {230, 60}, "Test two players", [v] { v->Button_TestMutiplayer(); });
    button(root, "Button_TestOnlyPlayer", {0.5f, 0}, {250, 60}, {230, 60}, "Test one player", [v] { v->Button_TestOnlyPlayer(); });
    button(root, "BTN_Back", {0.5f, 0}, {500, 60}, {230, 60}, "Back", [v] { v->BTN_Back(); });
}

// Same pattern as the multiplayer view, with a single wider column: 760 gives a content width of
// 740 for map rows of 720.
void mapTestingMenu(engine::SceneObject& root) {
    fill(root);
    auto& view = root.addComponent<MenuMapTestingInteraction>();
    label(root, "Title", {0.5f, 1}, {0, -30}, {800, 60}, 40.0f, "Map testing");
    auto& content = listColumn(root, "Maps", {0, -110}, {760, 440}, "Tracks");
    auto& list = content.parent()->addComponent<ScrollViewAdapter_Maps>();
    list.sampleElement = kMapRow;
    list.contentPanel = content.ref();
    list.menuMapTestingInteraction = &view;
    auto* v = &view;
    button(root, "BTN_Back", {0.5f, 0}, {0, 60}, {340, 60}, "Back", [v] { v->BTN_Back(); });
}

// Template for one row of either device list. The name and address labels start empty, and the
// view component holds references to every part that differs between devices.
void deviceRow(engine::SceneObject& root) {
    root.addComponent<engine::RectTransform>().place({0.5f, 1}, {0.5f, 1}, {0, 0}, {500, 70});
    root.addComponent<engine::UiImage>().colour = kRow;
    auto& view = root.addComponent<View_BluetoothDevice>();
    auto& name = label(root, "Name", {0, 0.5f}, {10, 12}, {320, 34}, 24.0f, "");
    auto& mac = label(root, "MAC", {0, 0.5f}, {10, -16}, {320, 26}, 18.0f, "");
    // Put together from a rectangle, a Button and a label, which lets the label have its own name
    // and be handed to the view. No click handler is set here.
    auto& start = rect(root, "Button_Start", {1, 0.5f}, {-10, 0}, {150, 54}, &kButton);
    start.addComponent<engine::Button>();
    auto& startText = label(start, "Text_Start", {0.5f, 0.5f}, {0, 0}, {150, 54}, 22.0f, "Start");
    view.name = name.ref();
    view.mac = mac.ref();
    view.button_Start = start.ref();
    view.text_Start = startText.ref();
}

// Template for one track in the map list, with the display name above the scene name and two
// buttons at the right edge. At 140 wide and 160 apart, the buttons keep a gap of 20.
void mapRow(engine::SceneObject& root) {
    root.addComponent<engine::RectTransform>().place({0.5f, 1}, {0.5f, 1}, {0, 0}, {720, 70});
    root.addComponent<engine::UiImage>().colour = kRow;
    auto& view = root.addComponent<View_MapSelectionButton>();
    auto& display = label(root, "DisplayName", {0, 0.5f}, {10, 12}, {380, 34}, 24.0f, "");
    auto& scene = label(root, "SceneName", {0, 0.5f}, {10, -16}, {380, 26}, 18.0f, "");
    // Both buttons are made without a handler; the view receives references to them below.
    auto& single = button(root, "Button_Single", {1, 0.5f}, {-170, 0}, {140, 54}, "Single", nullptr);
    auto& multi = button(root, "Button_Multi", {1, 0.5f}, {-10, 0}, {140, 54}, "Multi", nullptr);
    view.displayName = display.ref();
    view.sceneName = scene.ref();
    view.button_Single = single.ref();
    view.button_Multi = multi.ref();
}

void registerTemplates() {
    // The menu scene calls this each time it is built. All six templates are registered together,
    // so finding the first one is enough to skip the rest.
    if (engine::Resources::hasTemplate(kMain)) return;
    engine::Resources::registerTemplate(kMain, mainMenu);
    engine::Resources::registerTemplate(kSingleplayer, singleplayerMenu);
    engine::Resources::registerTemplate(kMultiplayer, multiplayerMenu);
    engine::Resources::registerTemplate(kMapTesting, mapTestingMenu);
    engine::Resources::registerTemplate(kDeviceRow, deviceRow);
    engine::Resources::registerTemplate(kMapRow, mapRow);
}

// Registers the templates first, since the controller is given nothing but their paths and can
// open a view only once its path is known.
void menuScene(engine::Scene& scene) {
    registerTemplates();
    // The editor's preview opens the Bluetooth view, as the lobby's way back does.
    if (DevRaceOptions::editor) InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH;
    auto& root = canvas(scene, "MasterMenu");
    auto& menu = root.addComponent<MasterMenuController>();
    menu.menuMain = kMain;
    menu.menuSingleplayer = kSingleplayer;
    menu.menuMultiplayer = kMultiplayer;
    menu.menuMapTesting = kMapTesting;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The names must match those used for loading: the start screen asks for "Menu" and
// "Versus_Demo_Alpha", and BackToMenuTemp for "UI-Alpha".
const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& earlierMenuScenes() {
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {
        {"Menu", menuScene},
        {"Lobby", buildLobbyScene},
        {"UI-Alpha", buildAlphaInterfaceScene},
        {"Versus_Demo_Alpha", buildVersusDemoScene},
    };
    return list;
}
