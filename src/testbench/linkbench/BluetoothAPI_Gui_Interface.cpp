/*
 * Builds a test panel at run time and turns its button presses into calls on the Bluetooth
 * wrapper. buildBluetoothApiPanel makes a canvas root that carries the component, then walks one
 * table of names and member pointers to create a button for each row. A press runs the bound
 * method, which goes through api_ and logs the answer where the call gives one. api_ is filled in
 * onStart, so the component must have started before a button is pressed.
 */
#include "testbench/linkbench/BluetoothAPI_Gui_Interface.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "multiplayer/BluetoothAPI.h"

// Wraps the shared plug-in instance that BluetoothAPI hands out. Until this has run api_ is null,
// and the methods below use it unchecked.
void BluetoothAPI_Gui_Interface::onStart() { api_ = std::make_shared<BluetoothAPI>(BluetoothAPI::PluginInstance()); }

void BluetoothAPI_Gui_Interface::bt_supportsBluetooth() { engine::Log::info("{}", api_->deviceSupportsBluetooth()); }
void BluetoothAPI_Gui_Interface::bt_isDiscovering() { engine::Log::info("{}", api_->isDiscovering()); }
void BluetoothAPI_Gui_Interface::bt_isConnected() { engine::Log::info("{}", api_->isConnected()); }
void BluetoothAPI_Gui_Interface::bt_initBluetoothAdapter() { api_->initBluetoothAdapter(); }
void BluetoothAPI_Gui_Interface::bt_makeDeviceVisible() { api_->makeDeviceVisible(); }
void BluetoothAPI_Gui_Interface::bt_discoverNewDevices() { api_->discoverNewDevices(); }
void BluetoothAPI_Gui_Interface::bt_stopDiscovery() { api_->stopDiscovery(); }
void BluetoothAPI_Gui_Interface::bt_buildServer() { api_->buildServer(); }
void BluetoothAPI_Gui_Interface::bt_resetConnection() { api_->resetConnection(); }
void BluetoothAPI_Gui_Interface::bt_syncTime() { api_->syncTime(); }

namespace {
// Takes a flat list in which two neighbours form one entry: {a, b, c, d} logs "a: b" and "c: d".
// Testing i + 1 against the size drops an odd last element and also copes with an empty list,
// where size() - 1 would wrap round.
void logPairs(const std::vector<std::string>& list) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) engine::Log::info("{}: {}", list[i], list[i + 1]);
}
}  // namespace

void BluetoothAPI_Gui_Interface::bt_getPairedDevices() {
    // The result is tested before it is dereferenced, so when there is no list nothing is logged.
    if (auto list = api_->getPairedDevices()) logPairs(*list);
}
void BluetoothAPI_Gui_Interface::bt_getNewDiscoveredDevices() { logPairs(api_->getNewDiscoveredDevices()); }
void BluetoothAPI_Gui_Interface::bt_syncTimeIsFinished() {
    engine::Log::info("Time sync is finished{}", api_->timeSyncIsFinished());
}
void BluetoothAPI_Gui_Interface::bt_gettimesyncResult() {
    // An exception from the result call is logged here and so does not leave the button's click
    // handler.
    try {
        engine::Log::info("Time Sync Result:{}", api_->getTimeSyncResult());
    } catch (const std::exception& e) {
        engine::Log::error("Time Sync Result: {}", e.what());
    }
}
void BluetoothAPI_Gui_Interface::connectToNexus7() { api_->connectToDevice(5, nexus7Address); }
void BluetoothAPI_Gui_Interface::bt_sendMessage() { api_->sendMessage({1, 2, 3, 4, 5, 6, 7, 8}); }
void BluetoothAPI_Gui_Interface::bt_fetchMessages() {
    engine::Log::info("Fetching Data");
    // Each byte gets a log line of its own, so an eight-byte message takes eight lines.
    for (std::uint8_t b : api_->fetchMessages()) engine::Log::info("{}", b);
}

namespace testbench {

// Creates the root first because the buttons are parented to it and their handlers refer to its
// component.
void buildBluetoothApiPanel(engine::Scene& scene) {
    auto& root = scene.createObject("BluetoothAPI_Gui");
    root.addComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    auto& panel = root.addComponent<BluetoothAPI_Gui_Interface>();
    using G = BluetoothAPI_Gui_Interface;
    // The string becomes the button object's name, its visible text and the stem of the label
    // object's name, so a method is added to the panel with a single row here.
    const std::vector<std::pair<const char*, void (G::*)()>> calls = {
        {"bt_supportsBluetooth", &G::bt_supportsBluetooth}, {"bt_isDiscovering", &G::bt_isDiscovering},
        {"bt_isConnected", &G::bt_isConnected},             {"bt_initBluetoothAdapter", &G::bt_initBluetoothAdapter},
        {"bt_makeDeviceVisible", &G::bt_makeDeviceVisible}, {"bt_discoverNewDevices", &G::bt_discoverNewDevices},
        {"bt_stopDiscovery", &G::bt_stopDiscovery},         {"bt_buildServer", &G::bt_buildServer},
        {"bt_resetConnection", &G::bt_resetConnection},     {"bt_syncTime", &G::bt_syncTime},
        {"bt_getPairedDevices", &G::bt_getPairedDevices},   {"bt_getNewDiscoveredDevices", &G::bt_getNewDiscoveredDevices},
        {"bt_syncTimeIsFinished", &G::bt_syncTimeIsFinished}, {"bt_gettimesyncResult", &G::bt_gettimesyncResult},
        {"connectToNexus7", &G::connectToNexus7},           {"bt_sendMessage", &G::bt_sendMessage},
        {"bt_fetchMessages", &G::bt_fetchMessages},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto [name, method] = calls[i];
        auto& b = scene.createObject(name);
        b.setParent(&root, false);
        // Three columns 400 apart and rows 90 apart, filled left to right. Entry 4 has column 1
        // and row 1, so it lands at x = 440, y = -130. The integer division i / 3 must come before
        // the cast, or the rows would slant.
        const float x = 40.0f + static_cast<float>(i % 3) * 400.0f, y = -40.0f - static_cast<float>(i / 3) * 90.0f;
        b.addComponent<engine::RectTransform>().place({0, 1}, {0, 1}, {x, y}, {360, 70});
        b.addComponent<engine::UiImage>().colour = {0.2f, 0.35f, 0.6f, 1.0f};
        // The member pointer is copied into the handler because the loop's variables are gone by
        // the time of a click. The panel is held by reference, so it must live as long as the
        // buttons can be pressed.
        b.addComponent<engine::Button>().onClick.addListener([&panel, method = method] { (panel.*method)(); });
        // The text sits on a child object of the button and has the button's size, which centres
        // the caption on it.
        auto& label = scene.createObject(std::string(name) + "_Text");
        label.setParent(&b, false);
        label.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 70});
        auto& t = label.addComponent<engine::Text>();
        t.style.fontSize = 22.0f;
        t.style.alignment = engine::TextAnchor::MiddleCenter;
        t.colour = {1, 1, 1, 1};
        t.setText(name);
    }
}

}  // namespace testbench
