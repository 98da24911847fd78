#include "frontend/earlier/EarlierMenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/MasterMenuController.h"
#include "frontend/earlier/MenuMultiplayerInteraction.h"
#include "testbench/DevRaceOptions.h"

namespace {

constexpr const char* kMain = "Menu/Earlier/MenuMain";
constexpr const char* kMultiplayer = "Menu/Earlier/MenuMultiplayer";
constexpr const char* kRow = "Menu/Earlier/BluetoothDeviceRow";
const glm::vec4 kPanel{0.12f, 0.14f, 0.2f, 0.95f}, kButton{0.2f, 0.35f, 0.6f, 1.0f}, kWhite{1, 1, 1, 1};

engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                          glm::vec2 size, const glm::vec4* colour = nullptr) {
    auto& o = parent.engine().createObject(name, &parent);
    o.addComponent<engine::RectTransform>().place(anchor, anchor, at, size);
    if (colour) o.addComponent<engine::UiImage>().colour = *colour;
    return o;
}

engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size, float fontSize, const std::string& text) {
    auto& o = rect(parent, name, anchor, at, size);
    auto& t = o.addComponent<engine::Text>();
    t.style.fontSize = fontSize;
    t.style.alignment = engine::TextAnchor::MiddleCenter;
    t.colour = kWhite;
    t.setText(text);
    return o;
}

engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                            glm::vec2 size, const std::string& text, std::function<void()> onClick) {
    auto& b = rect(parent, name, anchor, at, size, &kButton);
    b.addComponent<engine::Button>().onClick.addListener(std::move(onClick));
    label(b, name + "_Text", {0.5f, 0.5f}, {0, 0}, size, 24.0f, text);
    return b;
}

void fill(engine::SceneObject& root) { root.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720}); }

void mainMenu(engine::SceneObject& root) {
    fill(root);
    auto& panel = rect(root, "Panel", {0.5f, 0.5f}, {0, 0}, {520, 460}, &kPanel);
    label(panel, "Title", {0.5f, 1}, {0, -50}, {480, 60}, 36.0f, "Prototype menu");
    auto menu = [] { return MasterMenuController::Instance; };
    button(panel, "Button_EnterSingleplayer", {0.5f, 1}, {0, -130}, {420, 60}, "Singleplayer demo",
           [menu] { if (menu()) menu()->LoadSingleplayerDemo(); });
    button(panel, "Button_EnterMultiplayer", {0.5f, 1}, {0, -210}, {420, 60}, "Multiplayer",
           [menu] { if (menu()) menu()->EnterMenuMultiplayer(); });
    button(panel, "Button_EnterMapTesting", {0.5f, 1}, {0, -290}, {420, 60}, "Map testing",
           [menu] { if (menu()) menu()->EnterMenuMapTesting(); });
    button(panel, "Button_EnterAlphaMainMenu", {0.5f, 1}, {0, -370}, {420, 60}, "Earlier interface",
           [menu] { if (menu()) menu()->EnterAlphaMainMenu(); });
}

template <class List>
List& deviceList(engine::SceneObject& parent, const std::string& name, float x, const std::string& title,
                 MenuMultiplayerInteraction& view) {
    auto& column = rect(parent, name, {0.5f, 1}, {x, -110}, {540, 470}, &kPanel);
    label(column, name + "_Title", {0.5f, 1}, {0, -30}, {500, 44}, 28.0f, title);
    auto& content = rect(column, "Content", {0.5f, 1}, {0, -70}, {520, 390});
    auto& stack = content.addComponent<engine::VerticalLayoutGroup>();
    stack.spacing = 10.0f;
    stack.paddingTop = 10.0f;
    auto& list = column.addComponent<List>();
    list.sampleElement = kRow;
    list.contentPanel = content.ref();
    list.menuMultiplayer = &view;
    return list;
}

void multiplayerMenu(engine::SceneObject& root) {
    fill(root);
    auto& view = root.addComponent<MenuMultiplayerInteraction>();
    label(root, "Title", {0.5f, 1}, {0, -30}, {800, 60}, 40.0f, "Multiplayer");
    view.scrollView_PairedDevices =
        engine::ComponentRef<ScrollViewAdapter_Paired>(&deviceList<ScrollViewAdapter_Paired>(root, "PairedDevices", -290, "Paired devices", view));
    view.scrollView_DiscoveredDevices = engine::ComponentRef<ScrollViewAdapter_Discovered>(
        &deviceList<ScrollViewAdapter_Discovered>(root, "DiscoveredDevices", 290, "Discovered devices", view));
    auto* v = &view;
    auto& visible = button(root, "BTN_MakeDeviceVisible", {0.5f, 0}, {-380, 60}, {340, 60}, "Make visible", [v] { v->MakeDeviceVisible(); });
    view.TXT_MakeDeviceVisible = visible.findChild("BTN_MakeDeviceVisible_Text")->ref();
    auto& discover = button(root, "BTN_StartDiscovery", {0.5f, 0}, {0, 60}, {340, 60}, "Start discovery", [v] { v->StartDiscovery(); });
    view.TXT_StartDiscovery = discover.findChild("BTN_StartDiscovery_Text")->ref();
    button(root, "BTN_Back", {0.5f, 0}, {380, 60}, {340, 60}, "Back", [v] { v->BTN_Back(); });
}

void deviceRow(engine::SceneObject& root) {
    root.addComponent<engine::RectTransform>().place({0.5f, 1}, {0.5f, 1}, {0, 0}, {500, 70});
    root.addComponent<engine::UiImage>().colour = {0.22f, 0.25f, 0.32f, 1.0f};
    auto& view = root.addComponent<View_BluetoothDevice>();
    auto& name = label(root, "Name", {0, 0.5f}, {10, 12}, {320, 34}, 24.0f, "");
    auto& mac = label(root, "MAC", {0, 0.5f}, {10, -16}, {320, 26}, 18.0f, "");
    auto& start = rect(root, "Button_Start", {1, 0.5f}, {-10, 0}, {150, 54}, &kButton);
    start.addComponent<engine::Button>();
    auto& startText = label(start, "Text_Start", {0.5f, 0.5f}, {0, 0}, {150, 54}, 22.0f, "Start");
    view.name = name.ref();
    view.mac = mac.ref();
    view.button_Start = start.ref();
    view.text_Start = startText.ref();
}

void registerTemplates() {
    if (engine::Resources::hasTemplate(kMain)) return;
    engine::Resources::registerTemplate(kMain, mainMenu);
    engine::Resources::registerTemplate(kMultiplayer, multiplayerMenu);
    engine::Resources::registerTemplate(kRow, deviceRow);
}

void menuScene(engine::Scene& scene) {
    registerTemplates();
    // The editor's preview opens the Bluetooth view, as the lobby's way back does.
    if (DevRaceOptions::editor) InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH;
    auto& root = scene.createObject("MasterMenu");
    root.addComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    auto& menu = root.addComponent<MasterMenuController>();
    menu.menuMain = kMain;
    menu.menuMultiplayer = kMultiplayer;
}

}  // namespace

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& earlierMenuScenes() {
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {{"Menu", menuScene}};
    return list;
}
