// The menu's two-phone half: the player choice, the server's wait, the client's device list and
// discovery, the connection, the key-6 exchange that keeps each showroom showing the other
// player's car, the leave questions, and the ready handshake that starts the race on both phones.
#include <algorithm>
#include <exception>

#include "core/GameFlowController.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "frontend/MenuPiplineUtils.h"
#include "frontend/menu/InfoPanel.h"
#include "frontend/menu/LinkedRaceSetUp.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/menu/MenuSelectionScrollbar.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "multiplayer/BluetoothConnection.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/MenuSettingsTransfer.h"
#include "vehicles/VehicleDatabase.h"

namespace {

using MessageStructs::Keys;

// Shortcut to the process-wide connector used by all of the menu's two-phone steps. The link
// object in the scene is reached separately, through LinkConnection().
Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }

// A reference that points to nothing is skipped, so a menu built without one of these panels still
// runs through the same steps.
template <typename T>
void showPanel(const engine::ComponentRef<T>& ref, bool on = true) {
    if (auto* c = ref.get()) c->object().setActive(on);
}

// The text and handler go in before the panel is switched on, so it does not appear with its
// former content. The callback is moved on into the panel; callers with no button to offer pass an
// empty button text, nullptr and false.
void fillPanel(const engine::ComponentRef<InfoPanel>& panel, const std::string& text, const std::string& button,
               CallbackFunctionVoid callback, bool showButton) {
    if (!panel) return;
    panel->FillInfoPanel(text, button, std::move(callback), showButton);
    showPanel(panel);
}

// Gives one name per device in the same order. The confirm methods rely on this: the index chosen
// in the list is used directly as the index into the device vector, so skipping or sorting names
// here would connect to the wrong phone.
std::vector<std::string> namesOf(const std::vector<ObjectModel::BluetoothDevice>& devices) {
    std::vector<std::string> names;
    for (const auto& device : devices) names.push_back(LinkedRaceSetUp::Printable(device.name));
    return names;
}

constexpr const char* kPlayerText =
    "The Multiplayer works via Bluetooth. You need one friend next to you with the game installed on his device. One "
    "has to select Player 1, the other Player 2";
constexpr const char* kPermissionDeniedText =
    "To continue we need your permission to find and connect to nearby devices.You can give us this permission in "
    "the app settings";
constexpr const char* kMakeVisibleText = "Please make your device visible to help the other player find you.";
constexpr const char* kPairedDevicesText = "Select previously connected devices on the left, or search for new devices.";
constexpr const char* kAllowDiscoveryText =
    "Because of a new Policy of Google we need a location permission in order to discover new bluetooth devices. "
    "Please confirm this in the following dialog ";
constexpr const char* kSyncText =
    "Time between your devices is beeing synced.This will take only a few seconds. You can start the game as soon as "
    "it is completed";
constexpr const char* kSyncFailedText =
    "The time between your devices could not be synced. Go back to the mode selection and connect again.";
constexpr const char* kServerReadyText =
    "As soon as you press ready you can't make changes anymore. The game will start as soon as Player 2 also presses "
    "ready";
constexpr const char* kClientWaitText = "As soon as Player 1 presses Ready you can start the game";
constexpr const char* kClientStartText = "Player 1 is now ready, please press the Button below to start the Game";
constexpr const char* kNoPairedDevices = "No paired devices";

// The menu whose listeners the connector holds: a menu that goes after the next one registered
// its own must leave those alone.
const MenuPipeline* listenerOwner = nullptr;

}  // namespace

// ---- the link object ----

BluetoothConnection* MenuPipeline::LinkConnection() const {
    // Looked up rather than held: the object outlives this menu, and a held pointer would outlive
    // the engine that owns it.
    engine::SceneObject* holder = engine().findIncludingInactive(BluetoothConnection::kObjectName);
    // Null means either that no object has that name yet or that it lacks the component; callers
    // have to check for it. The search includes inactive objects because the link object is made
    // switched off and is switched off again when pairing is left.
    return holder != nullptr ? holder->getComponent<BluetoothConnection>() : nullptr;
}

// An existing link object is not enough: it stays in the engine, inactive, after the player leaves
// the pairing. Only a component on an active object counts as a link in use.
bool MenuPipeline::IsLinkActive() const {
    const BluetoothConnection* link = LinkConnection();
    return link != nullptr && link->isActiveAndEnabled();
}

// The activity test comes first and also proves the pointer non-null for the second call. A link
// object that is switched off therefore counts as not connected, whatever its Connected() would
// answer.
bool MenuPipeline::IsConnected() const { return IsLinkActive() && LinkConnection()->Connected(); }
// The role is read from the player's choice in the menu record, so playerSelection must be set
// before anything that depends on the role runs, such as the choice of listener key or the reading
// of a ready message.
bool MenuPipeline::IsServerPhone() const { return menuSettings->playerSelection == PlayerSelection::PLAYER1; }

// Creates the link object that carries the connection from the menu into later scenes. It starts
// inactive, and PrepareBluetoothConnection switches it on when a pairing view needs it.
void MenuPipeline::MakeLinkObjectOnce() {
    // A later menu of the same process finds the object kept from the first one, even when it is
    // inactive, and makes no second.
    if (LinkConnection() != nullptr) return;
    auto& object = engine().createObject(BluetoothConnection::kObjectName);
    object.keepAcrossScenes();
    object.addComponent<BluetoothConnection>();
    object.setActive(false);
}

void MenuPipeline::SetLinkObjectActive(bool on) {
    if (BluetoothConnection* link = LinkConnection()) link->object().setActive(on);
}

// Stops the task if there is one and clears the handle, so calling it twice or on an empty handle
// does nothing. A task that ends by itself clears its own handle before it calls on into the menu,
// so that this is not applied to the task that is just running.
void MenuPipeline::StopOwnTask(engine::TaskHandle& handle) {
    if (handle.valid()) stopTask(handle);
    handle = {};
}

// Removes this menu's listeners, which capture the menu's address. If the next menu has registered
// already, listenerOwner points to that one and its listeners stay in place.
void MenuPipeline::onDestroy() {
    // The connector outlives the menu; its listeners must not call into a menu that is gone.
    if (listenerOwner == this && Connectivity::BluetoothConnector::alreadyInstatiated) {
        // Reached only when the connector already exists, so that tearing down a menu that never
        // paired does not bring one up.
        auto& c = connector();
        // Both ready keys are tried, although a phone registers just the one of its role: the
        // player choice may have changed since registration, so the role is no guide here. The
        // check before each removal skips the key that has no listener.
        for (Keys key : {Keys::EXCHANGE_MENU_SETTINGS, Keys::READY_TO_LOAD_MAP_SERVER, Keys::READY_TO_LOAD_MAP_CLIENT})
            if (c.hasMessageListenerForKey(MessageStructs::keyByte(key))) c.unregisterMessageListenerForKey(MessageStructs::keyByte(key));
    }
    if (listenerOwner == this) listenerOwner = nullptr;
}

void MenuPipeline::ShowPairingCars(const std::string& mainText, const std::string& enemyText) {
    if (_vehicleMenuConfigurationSpawner) _vehicleMenuConfigurationSpawner->ShowMultiplayerEnemy();
    if (_vehicleShworoomTextController) {
        _vehicleShworoomTextController->SetVehicleText(mainText, enemyText);
        _vehicleShworoomTextController->ShowVehicleText();
    }
}

// Called for each settings message taken, so it also runs when the other player has changed
// nothing.
void MenuPipeline::ShowOtherPlayer(const VehicleInformation& row, AvailabeMaterials paint) {
    if (!_vehicleMenuConfigurationSpawner) return;
    _vehicleMenuConfigurationSpawner->ChangeVehicleOfMultiplayerEnemy(row, paint);
    _vehicleMenuConfigurationSpawner->ChangeMaterialOfMultiplayerEnemy(paint);
}

// ---- view 7: the player choice ----

void MenuPipeline::EnterPlayerSelection() {
    // Undoes what an earlier pairing view may have left behind: its panels, the other player's car
    // and the labels. The list is then filled with the player's earlier choice as its start
    // position.
    SetAllPanelsInactive();
    HideMultiplayerEnemy();
    HideVehicleText();
    fillPanel(bigInfoPanel, kPlayerText, "", nullptr, false);
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    list.FillContent(MenuPipelineViews::PLAYER_SELECTION, {"Player"}, "OK", {"Player 1", "Player 2"},
                     {"player_1", "player_2"}, MenuPiplineUtils::generateLockedElementsArray(2, false),
                     static_cast<int>(menuSettings->playerSelection), true);
    list.SetCallbacks(nullptr, [this] { EnterMainMenu(); },
                      [this](int index, const std::string&) { ConfirmPlayerSelection(index); }, nullptr);
    list.HideAndShowElements(false, false, true, true, false, true);
}

// Each condition that is not met ends the call after asking for it, and nothing resumes the step
// later: the player presses OK again once the dialog is answered or Bluetooth is on. The role is
// stored only after all conditions hold.
void MenuPipeline::ConfirmPlayerSelection(int index) {
    auto& c = connector();
    // From Android 12, SDK level 31, connecting and scanning need permissions granted at run time.
    // Level 30 skips the check, level 31 makes it.
    if (c.GetSDKLevel() > 30 && !CheckPermissionsForSDKGreater30()) return;
    if (!c.bluetoothIsOn()) {
        c.initBluetooth();
        return;
    }
    // The role must be in the record before the next view is entered, because the listeners and
    // the ready handshake derive their keys from it.
    if (index == 0) {
        menuSettings->playerSelection = PlayerSelection::PLAYER1;
        EnterWaitForConnection();
    } else {
        menuSettings->playerSelection = PlayerSelection::PLAYER2;
        EnterBluetoothConnect();
    }
}

// Asks for at most one permission per call, connect before scan, and returns true only when both
// are held already. With neither granted, one press asks for connect, a later one for scan, and
// the next after that goes on.
bool MenuPipeline::CheckPermissionsForSDKGreater30() {
    auto& c = connector();
    if (c.HasPermissionBluetoothConnect()) {
        if (c.HasPermissionBluetoothScan()) {
            // On desktop both are granted without a dialog; a phone asks the player here.
            engine::Log::info("Connect and scan permissions granted");
            return true;
        }
        engine::Log::info("I dont have the BT Scan Permission. Asking user for permission...");
        c.AskPermissionBluetoothScan();
        return false;
    }
    engine::Log::info("I dont have the BT Connect Permission. Asking user for permission...");
    Connectivity::PermissionCallbacks callbacks;
    // A plain refusal or a grant is just logged, and the player choice stays on screen for another
    // try. Only the answer that rules out further dialogs changes the panels.
    callbacks.denied = [](const std::string& name) { engine::Log::info("PermissionDenied: {}", name); };
    callbacks.granted = [](const std::string& name) { engine::Log::info("PermissionGranted: {}", name); };
    callbacks.deniedAndDontAskAgain = [this](const std::string& name) { CallbackPermissionDeniedAndDontAskAgain(name); };
    c.AskPermissionBluetoothConnect(callbacks);
    return false;
}

// The system will show no more dialogs for this permission, so the panel sends the player to the
// app settings. It has no button; the list is not refilled and keeps its callbacks.
void MenuPipeline::CallbackPermissionDeniedAndDontAskAgain(const std::string& permission) {
    SetAllPanelsInactive();
    fillPanel(bigInfoPanel, kPermissionDeniedText, "", nullptr, false);
    engine::Log::info("PermissionDeniedAndDontAskAgain: {}", permission);
}

// The order matters: the link object must exist and be active before Init() is called, and active
// again for IsConnected() to become true in the waiting task. Both roles wait the same way, but
// only the server opens a server to be found.
void MenuPipeline::PrepareBluetoothConnection(bool isServer) {
    MakeLinkObjectOnce();
    SetLinkObjectActive(true);
    LinkConnection()->Init();
    // The client comes here again each time it returns from discovery or from a cancelled attempt,
    // while the first wait is still running. A second task would enter the next view twice.
    if (waitForConnectionTask_.valid() && isTaskRunning(waitForConnectionTask_))
        engine::Log::info("MenuPipeline: the wait for a connection already runs");
    else
        waitForConnectionTask_ = startTask(WaitForConnectionTask());
    if (isServer) connector().buildServer();
}

// Both phones leave the pairing views through this poll, not through a callback of the connector.
// It looks once a second, so the next view can appear up to about a second after the link stands.
engine::Task MenuPipeline::WaitForConnectionTask() {
    for (;;) {
        if (IsConnected()) {
            // Cleared before going on, because this task is about to end: a later
            // ExitBluetoothConnection must not try to stop it, and a later pairing must be able to
            // start a new wait.
            waitForConnectionTask_ = {};
            OnConnectionSuccessful(LinkConnection()->Server());
            co_return;
        }
        co_await engine::waitRealSeconds(kWaitForConnection_s);
    }
}

void MenuPipeline::OnConnectionSuccessful(bool server) {
    engine::Log::info("Successfully connected in Menu.  I am the {}. Loading Client Waiting Page", server ? "Server" : "Client");
    // The exchange starts here on both phones, so each showroom can show the other car while the
    // players are still choosing.
    StartExchangeLoop();
    RegisterMessageListenersBluetooth();
    SetAllPanelsInactive();
    _serverIsReady = false;
    // The server goes on to choose the game mode. The client goes straight to the cars, because it
    // takes track and direction from the server's messages.
    if (server)
        EnterGameModeSelection();
    else
        EnterCarSelection();
}

// The loop outlives a single link: leaving the pairing does not stop it, so a second pairing in
// the same menu finds it running and must not add another, which would double the messages.
void MenuPipeline::StartExchangeLoop() {
    if (IsExchangingMenuSettings()) {
        engine::Log::info("MenuPipeline: the menu settings exchange already runs");
        return;
    }
    exchangeTask_ = startTask(ExchangeMenuSettingsLoop());
}

bool MenuPipeline::IsExchangingMenuSettings() const { return exchangeTask_.valid() && isTaskRunning(exchangeTask_); }

// Sends the whole menu record about twice a second, changed or not. A lost or late message
// therefore needs no repeat request; the next one brings the present state. The loop has no end of
// its own.
engine::Task MenuPipeline::ExchangeMenuSettingsLoop() {
    for (;;) {
        // Nothing to tell while the link is restarted or switched off: the loop waits for the next one.
        if (IsConnected()) connector().sendMessage(Keys::EXCHANGE_MENU_SETTINGS, MessageStructs::MenuSettingsTransfer(*menuSettings));
        co_await engine::waitRealSeconds(kExchangeInterval_s);
    }
}

// Needs the role to be settled first, since each phone listens for the ready message of the other:
// Player 1 for the client's key, Player 2 for the server's.
void MenuPipeline::RegisterMessageListenersBluetooth() {
    auto& c = connector();
    c.registerMessageListenerForKey(MessageStructs::keyByte(Keys::EXCHANGE_MENU_SETTINGS), [this] { OnExchangeMenuSettings(); });
    const Keys ready = IsServerPhone() ? Keys::READY_TO_LOAD_MAP_CLIENT : Keys::READY_TO_LOAD_MAP_SERVER;
    c.registerMessageListenerForKey(MessageStructs::keyByte(ready), [this] { OnReadyToLoadMap(); });
    // Recorded so that onDestroy of an older menu can tell that the listeners now belong to this
    // one.
    listenerOwner = this;
    // A ready message that came before this menu listened (the other phone's menu was quicker
    // after a race) is announced to nobody; it waits in the store.
    if (c.messageStorage().countOfKey(MessageStructs::keyByte(ready)) > 0) OnReadyToLoadMap();
}

void MenuPipeline::OnExchangeMenuSettings() {
    // Several may wait after a slow frame: the newest shows the other phone's present choice.
    const auto message = LinkedRaceSetUp::TakeNewest(Keys::EXCHANGE_MENU_SETTINGS);
    // Nothing left under the key means an earlier call has already taken the newest message, so
    // there is nothing to show.
    if (!message) return;
    MenuSettings& m = *menuSettings;
    // The track flows one way, from Player 1 to Player 2. The server ignores the map and direction
    // in the client's messages, or the client's older values would overwrite its choice.
    if (m.playerSelection == PlayerSelection::PLAYER2) {
        const auto map = static_cast<AvailableMaps>(message->selectedMap);
        // While the server has not chosen a track yet, the client keeps the showroom it has.
        if (map != AvailableMaps::NOT_SELECTED) nextShowroomMap = map;
        m.mapDirection = message->mapDirection;
        if (auto* signs = reverseSigns.get()) signs->setActive(message->mapDirection != RaceDirection::NORMAL);
    }
    // Car and paint arrive as plain values from the other phone and are cast to enums without a
    // check. If the lookup throws, only the car is left as it was; the names below are still
    // updated.
    try {
        const auto paint = static_cast<AvailabeMaterials>(message->materialOfMainPlayer);
        ShowOtherPlayer(VehicleDatabase::GetVehicleInformation(static_cast<AvailableVehicles>(message->vehicleMainPlayer)), paint);
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: the other player's car cannot be shown: {}", e.what());
    }
    if (_vehicleShworoomTextController)
        _vehicleShworoomTextController->SetVehicleText(User::Instance().settings.username,
                                                        LinkedRaceSetUp::Printable(message->nameOfMainPlayer));
}

// ---- view 8: the server waits ----

void MenuPipeline::EnterWaitForConnection() {
    SetAllPanelsInactive();
    // Opens the server and starts the wait before the view is drawn. The list holds a single
    // "Waiting..." entry without a confirm callback: the way on is the connection itself, the way
    // back is BackWaitForConnection.
    PrepareBluetoothConnection(true);
    ShowPairingCars(connector().GetDeviceName(), "Player 2");
    fillPanel(infoPanel, kMakeVisibleText, "Make Visible", [this] { OnMakeVisible(); }, true);
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    list.FillContent(MenuPipelineViews::SERVER_WAITING_FOR_CONNECTION, {"Connect"}, "OK", {"Waiting..."}, {"waiting"},
                     MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
    list.SetCallbacks(nullptr, [this] { BackWaitForConnection(); }, nullptr, nullptr);
    list.HideAndShowElements(false, false, true, true, false, true);
}

// The panel goes away after the request, while the list stays on "Waiting..." and the task started
// by PrepareBluetoothConnection keeps looking for the other phone.
void MenuPipeline::OnMakeVisible() {
    connector().makeDeviceVisible();
    SetAllPanelsInactive();
}

// Ends the pairing altogether: the wait is stopped and the link object is switched off, so a phone
// that connects late can no longer pull the player out of the player choice.
void MenuPipeline::BackWaitForConnection() {
    SetAllPanelsInactive();
    EnterPlayerSelection();
    ExitBluetoothConnection();
}

// ---- views 9, 10 and 11: the client finds the server ----

void MenuPipeline::EnterBluetoothConnect() {
    SetAllPanelsInactive();
    ShowPairingCars(connector().GetDeviceName(), "Player 1");
    // Called on each entry, also when coming back from discovery, so that the link is initialised
    // again and the wait for a connection is running before the player picks a device.
    PrepareBluetoothConnection(false);
    btDevices = connector().getPairedDevices();
    for (const auto& device : btDevices) engine::Log::info("{}, {}", device.name, device.mac);
    fillPanel(bigInfoPanel, kPairedDevicesText, "Search", [this] { OnSearch(); }, true);
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // More devices than the list holds: the first ones are offered.
    if (static_cast<int>(btDevices.size()) > list.PoolSize()) btDevices.resize(static_cast<std::size_t>(list.PoolSize()));
    std::vector<std::string> names = namesOf(btDevices);
    std::vector<bool> locked = MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(names.size()), false);
    if (names.empty()) {
        // Nothing to connect to yet: one entry that says so and cannot be chosen.
        names = {kNoPairedDevices};
        locked = {true};
    }
    // The remembered position may lie beyond a list that has become shorter: position 4 with three
    // names becomes 2. With no paired device the single notice entry gives 0.
    const int start = std::clamp(BluetoothConnectIndex, 0, static_cast<int>(names.size()) - 1);
    list.FillContent(MenuPipelineViews::CLIENT_CONNECTING, {"Connect"}, "OK", names, names, locked, start, false);
    list.SetCallbacks(nullptr, [this] { BackBluetoothConnect(); }, [this](int, const std::string&) { ConfirmBluetoothConnect(); },
                      nullptr);
    list.HideAndShowElements(false, false, true, true, true, true);
}

// The search needs a permission of its own. Without it the explaining view comes first, and that
// view goes on to the discovery by itself once the permission is there.
void MenuPipeline::OnSearch() {
    if (connector().HasPermissionToDiscover())
        EnterDiscovery();
    else
        EnterAllowBluetoothDiscovery();
}

void MenuPipeline::ConfirmBluetoothConnect() {
    // The index is read from the list at the moment of the press, and it fits btDevices because
    // EnterBluetoothConnect cut that vector to the list's size before filling it.
    const int i = menuSelectionScrollbar ? menuSelectionScrollbar->GetCurrentIndex() : 0;
    if (i < 0 || i >= static_cast<int>(btDevices.size())) return;  // the "No paired devices" entry
    // Remembered so that the list opens on the same device when the player returns after a failed
    // or cancelled attempt.
    BluetoothConnectIndex = i;
    const ObjectModel::BluetoothDevice device = btDevices[static_cast<std::size_t>(i)];
    ConnectToDevice(device.mac, LinkedRaceSetUp::Printable(device.name), false);
}

void MenuPipeline::BackBluetoothConnect() {
    ExitBluetoothConnection();
    SetAllPanelsInactive();
    EnterPlayerSelection();
}

// Starts one attempt at a time and shows its state in the panel. Success leads nowhere from here
// but to the log: WaitForConnectionTask notices the link and opens the next view. Only failure is
// handled by the callback.
void MenuPipeline::ConnectToDevice(const std::string& mac, const std::string& name, bool comingFromDiscovery) {
    StopOwnTask(connectTask_);
    connectTask_ = startTask(connector().establishConnection(
        mac, kConnectTimeout_s, [](const std::string& address) { engine::Log::info("Successfully connected to device{}", address); },
        [this, name, comingFromDiscovery] {
            engine::Log::error("Connection Failed");
            // The attempt is ending while this runs, so the handle is emptied rather than stopped;
            // the Back button's StopOwnTask then finds nothing to do.
            connectTask_ = {};
            // Said, not left standing as "Trying to connect": the player goes back to the list.
            SetAllPanelsInactive();
            fillPanel(infoPanel, "Could not connect to Device " + name + ".", "Back",
                      [this, comingFromDiscovery] { OnCancelConnectionConnect(comingFromDiscovery); }, true);
        }));
    SetAllPanelsInactive();
    fillPanel(infoPanel, "Trying to connect to Device " + name + ".", "Cancel",
              [this, comingFromDiscovery] { OnCancelConnectionConnect(comingFromDiscovery); }, true);
}

// Serves both the Cancel button of a running attempt and the Back button after a failed one. The
// link is restarted before the view is entered, and comingFromDiscovery decides whether the player
// sees a new search or the paired devices.
void MenuPipeline::OnCancelConnectionConnect(bool comingFromDiscovery) {
    StopOwnTask(connectTask_);
    if (BluetoothConnection* link = LinkConnection()) link->restartBluetooth();
    SetAllPanelsInactive();
    if (comingFromDiscovery)
        EnterDiscovery();
    else
        EnterBluetoothConnect();
}

void MenuPipeline::EnterDiscovery() {
    SetAllPanelsInactive();
    // Forgets the devices of the last search. Until the first report arrives, pressing OK on
    // "Searching..." does nothing, because ConfirmDiscovery finds index 0 outside the empty
    // vector.
    currentlyDiscoveredBluetoothDevices.clear();
    if (menuSelectionScrollbar) {
        auto& list = *menuSelectionScrollbar.get();
        list.FillContent(MenuPipelineViews::BT_DISCOVERY, {"Discovery"}, "OK", {"Searching..."}, {"searching"},
                         MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
        list.SetCallbacks(nullptr, [this] { BackBluetoothDiscovery(); }, [this](int, const std::string&) { ConfirmDiscovery(); },
                          nullptr);
        list.HideAndShowElements(false, false, true, true, true, true);
    }
    // Last, after the list shows the discovery view: discoveryCallBack drops reports that arrive
    // while another view is in the list.
    StartDiscovery();
}

// Also the handler of the Restart button. Devices found so far stay in the list and can still be
// chosen, as only EnterDiscovery clears them.
void MenuPipeline::StartDiscovery() {
    SetAllPanelsInactive();
    fillPanel(infoPanel, "Searching...", "Cancel", [this] { CancelDiscovery(); }, true);
    // Ends a search still running, so that two of them do not report into the same list.
    StopOwnTask(discoveryTask_);
    discoveryTask_ = startTask(connector().discoverNewDevices(
        kDiscovery_s, [this](const std::vector<ObjectModel::BluetoothDevice>& devices) { discoveryCallBack(devices); },
        [this] {
            discoveryTask_ = {};  // it ends by itself right after this
            CancelDiscovery();
        }));
}

// Receives the devices of the running search as a whole list, not just the new ones, and refills
// the menu when that list has changed.
void MenuPipeline::discoveryCallBack(const std::vector<ObjectModel::BluetoothDevice>& devices) {
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    std::vector<ObjectModel::BluetoothDevice> shown = devices;
    // Cut before the comparison, so that further devices beyond the list's size do not count as a
    // change.
    if (static_cast<int>(shown.size()) > list.PoolSize()) shown.resize(static_cast<std::size_t>(list.PoolSize()));
    // The same report twice a second: refilling would pull the list from under a scrolling finger.
    if (shown == currentlyDiscoveredBluetoothDevices || list.GetCurrentView() != MenuPipelineViews::BT_DISCOVERY) return;
    // Must hold exactly what the list shows, since ConfirmDiscovery looks the chosen index up in
    // it.
    currentlyDiscoveredBluetoothDevices = shown;
    const std::vector<std::string> names = namesOf(shown);
    const int start = std::clamp(list.GetCurrentIndex(), 0, static_cast<int>(names.size()) - 1);
    list.FillContent(MenuPipelineViews::BT_DISCOVERY, {"Discovery"}, "OK", names, names,
                     MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(names.size()), false), start, false);
}

// Reached by the Cancel button and also when the search time of 15 seconds runs out. The devices
// found remain selectable; the panel offers a new search.
void MenuPipeline::CancelDiscovery() {
    connector().stopDiscovery();
    StopOwnTask(discoveryTask_);
    SetAllPanelsInactive();
    fillPanel(infoPanel, "To Restart Discovery Of New Devices Press Restart", "Restart", [this] { StartDiscovery(); }, true);
}

void MenuPipeline::ConfirmDiscovery() {
    const int i = menuSelectionScrollbar ? menuSelectionScrollbar->GetCurrentIndex() : 0;
    if (i < 0 || i >= static_cast<int>(currentlyDiscoveredBluetoothDevices.size())) return;
    // The search ends before the connection attempt starts; on Android a running discovery slows
    // connecting down and can make it fail.
    connector().stopDiscovery();
    StopOwnTask(discoveryTask_);
    const ObjectModel::BluetoothDevice device = currentlyDiscoveredBluetoothDevices[static_cast<std::size_t>(i)];
    ConnectToDevice(device.mac, LinkedRaceSetUp::Printable(device.name), true);
}

void MenuPipeline::BackBluetoothDiscovery() {
    StopOwnTask(discoveryTask_);
    connector().stopDiscovery();
    EnterBluetoothConnect();
}

// The dialog opens only when the player presses Confirm. Its answer is not reported back here;
// DiscoveryPermissionWait polls for it, and is started anew in place of any earlier wait.
void MenuPipeline::EnterAllowBluetoothDiscovery() {
    SetAllPanelsInactive();
    fillPanel(bigInfoPanelStandalone, kAllowDiscoveryText, "Confirm", [] { connector().AskPermissionToDiscover(); }, true);
    StopOwnTask(discoveryPermissionTask_);
    discoveryPermissionTask_ = startTask(DiscoveryPermissionWait());
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    list.FillContent(MenuPipelineViews::ALLOW_BT_DISCOVERY, {"Allow Discovery"}, "OK", {""}, {""},
                     MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
    list.SetCallbacks(nullptr, [this] { BackAllowBluetoothDiscovery(); }, nullptr, nullptr);
    list.HideAndShowElements(false, false, true, true, false, false);
}

// Waits a tenth of a second before each look, with no time limit: after a refusal it goes on
// polling until the player presses Back. The permission may therefore also be given later, in the
// system settings.
engine::Task MenuPipeline::DiscoveryPermissionWait() {
    do {
        co_await engine::waitRealSeconds(kPermissionPoll_s);
    } while (!connector().HasPermissionToDiscover());
    // Emptied before the next view takes over, since this task ends by itself after EnterDiscovery
    // returns.
    discoveryPermissionTask_ = {};
    showPanel(menuSelectionScrollbar);
    EnterDiscovery();
}

// The poll has to stop first, or a permission granted later would throw the player from another
// view into the discovery.
void MenuPipeline::BackAllowBluetoothDiscovery() {
    StopOwnTask(discoveryPermissionTask_);
    EnterBluetoothConnect();
}

// ---- leaving the link ----

void MenuPipeline::ExitBluetoothConnection() {
    StopOwnTask(waitForConnectionTask_);
    StopOwnTask(connectTask_);
    if (BluetoothConnection* link = LinkConnection()) {
        link->Deactivate();
        link->object().setActive(false);
    }
}

// Unlike ExitBluetoothConnection, this restarts the link and leaves its object active and the
// menu's tasks running.
void MenuPipeline::leaveBluetoothConnection() {
    if (BluetoothConnection* link = LinkConnection()) link->restartBluetooth();
}

// Leaves the player on this message until Leave is pressed; only then is the link switched off and
// the main menu entered.
void MenuPipeline::OnConnectionLost() {
    SetAllPanelsInactive();
    fillPanel(infoPanel, "We Lost The Connection To Your Partner Device. You Have To Return To Main Menu.", "Leave",
              [this] {
                  ExitBluetoothConnection();
                  SetAllPanelsInactive();
                  EnterMainMenu();
              },
              true);
}

// ---- views 12 and 13: ready ----

void MenuPipeline::EnterMenuFinishedServer() {
    SetAllPanelsInactive();
    if (menuSelectionScrollbar) {
        auto& list = *menuSelectionScrollbar.get();
        list.FillContent(MenuPipelineViews::MENU_FINISHED_SERVER, {"Ready"}, "Ready", {""}, {""},
                         MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
        // Back leads to the paint: the server chose its car on the way here.
        list.SetCallbacks(nullptr, [this] { EnterColorSelection(); }, nullptr, nullptr);
        list.HideAndShowElements(false, false, true, true, false, false);
    }
    // The list is filled first because ShowTimeSyncOrContinueMessage offers the Ready button only
    // when the list shows the server's ready view.
    ShowTimeSyncOrContinueMessage();
}

// Chooses among three outcomes: clocks synced gives the Ready button, a failed sync gives a
// message without one, and a sync still going on gives a notice and a task that calls this again
// when it is settled.
void MenuPipeline::ShowTimeSyncOrContinueMessage() {
    const BluetoothConnection* link = LinkConnection();
    const bool synced = link != nullptr && link->TimeSyncFinished();
    if (!synced) {
        if (link != nullptr && link->TimeSyncFailed()) {
            // The link stays up without a common clock: no race can start on it.
            fillPanel(bigInfoPanelStandalone, kSyncFailedText, "", nullptr, false);
            return;
        }
        // The server may go back to the paint and return during the sync; the wait of the first
        // visit is then still running and is used again.
        if (!(timeSyncTask_.valid() && isTaskRunning(timeSyncTask_))) timeSyncTask_ = startTask(TimeSyncWait());
        fillPanel(bigInfoPanelStandalone, kSyncText, "", nullptr, false);
        return;
    }
    if (menuSelectionScrollbar && menuSelectionScrollbar->GetCurrentView() == MenuPipelineViews::MENU_FINISHED_SERVER)
        fillPanel(bigInfoPanelStandalone, kServerReadyText, "Ready", [this] { ConfirmMenuFinishedServer(); }, true);
}

engine::Task MenuPipeline::TimeSyncWait() {
    // Failure and a vanished link end the wait as well as success does; the message to show is
    // worked out afterwards by ShowTimeSyncOrContinueMessage.
    co_await engine::waitUntil([this] {
        const BluetoothConnection* link = LinkConnection();
        return link == nullptr || link->TimeSyncFinished() || link->TimeSyncFailed();
    });
    // Must come before the call below, which looks at this handle to decide whether a wait is
    // already running.
    timeSyncTask_ = {};
    // Only the ready view shows the outcome; a server that went back sees it when it returns.
    if (menuSelectionScrollbar && menuSelectionScrollbar->GetCurrentView() == MenuPipelineViews::MENU_FINISHED_SERVER)
        ShowTimeSyncOrContinueMessage();
}

// First half of the handshake: the server announces itself and stays in the menu. It leaves when
// the client's answer reaches OnReadyToLoadMap.
void MenuPipeline::ConfirmMenuFinishedServer() {
    if (serverSentReady_) return;
    serverSentReady_ = true;
    SetAllPanelsInactive();
    fillPanel(bigInfoPanelStandalone, "Waiting for Player 2 to start the game...", "", nullptr, false);
    // Once the set-up has been sent, going back to change it would leave the two phones with
    // different races.
    if (menuSelectionScrollbar) menuSelectionScrollbar->HideBackButton();
    // Name and price go into the record before the message is built from it, so the client
    // receives both.
    menuSettings->nameOfMainPlayer = User::Instance().settings.username;
    LinkedRaceSetUp::SetPrice(*menuSettings);
    connector().sendMessage(Keys::READY_TO_LOAD_MAP_SERVER, MessageStructs::MenuSettingsTransfer(*menuSettings));
}

void MenuPipeline::EnterMenuFinishedClient() {
    SetAllPanelsInactive();
    // Tells OnReadyToLoadMap that the start message may be shown at once. While the client is
    // still choosing car or paint the flag is false, and an early ready is merely remembered in
    // _serverIsReady.
    inMenuFinishedClient = true;
    if (menuSelectionScrollbar) {
        auto& list = *menuSelectionScrollbar.get();
        list.FillContent(MenuPipelineViews::MENU_FINISHED_CLIENT, {"Ready"}, "Ready", {""}, {""},
                         MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
        list.SetCallbacks(nullptr,
                          [this] {
                              inMenuFinishedClient = false;
                              EnterColorSelection();
                          },
                          [this](int, const std::string&) { OnReadyToLoadMapButtonPressedClient(); }, nullptr);
        list.HideAndShowElements(false, false, true, true, false, false);
    }
    // Covers the server that was quicker: its ready came before this view, so the start button is
    // offered immediately. Otherwise the waiting text stands until the message arrives.
    if (_serverIsReady)
        ShowReadyToLoadMapInfoClient();
    else
        fillPanel(bigInfoPanelStandalone, kClientWaitText, "", nullptr, false);
}

// Handles the other phone's ready for both roles, called by the listener or directly from
// RegisterMessageListenersBluetooth for a message that was already waiting. On the server it ends
// the menu; on the client it only unlocks the start button.
void MenuPipeline::OnReadyToLoadMap() {
    const auto message = LinkedRaceSetUp::TakeNewest(IsServerPhone() ? Keys::READY_TO_LOAD_MAP_CLIENT : Keys::READY_TO_LOAD_MAP_SERVER);
    if (!message) return;
    MenuSettings& m = *menuSettings;
    if (IsServerPhone()) {
        if (!serverSentReady_) {
            // The client answers only the server's ready; an answer without one belongs to nothing.
            engine::Log::warning("MenuPipeline: a ready answer before this phone was ready; ignored");
            return;
        }
        engine::Log::info("Server: Received Client Menu Data'");
        // Only the other player's part is taken over, before the hand-over, so the game flow finds
        // both players in the record.
        LinkedRaceSetUp::TakeOtherPlayer(*message, m);
        engine::Log::info("Server: Ready to load Multiplayer received by client");
        LeaveMenuOnce();
        return;
    }
    if (static_cast<AvailableMaps>(message->selectedMap) == AvailableMaps::NOT_SELECTED) {
        engine::Log::warning("MenuPipeline: the server's ready names no track; ignored");
        return;
    }
    // The set-up is stored before _serverIsReady is set, because that flag allows the client to
    // start the race with it.
    LinkedRaceSetUp::TakeServerSetUp(*message, m);
    engine::Log::info("Client: Received 'Ready to Load map' Message from Server");
    _serverIsReady = true;
    if (inMenuFinishedClient) ShowReadyToLoadMapInfoClient();
    engine::Log::info("Client: Ready to load Multiplayer received by Server");
}

void MenuPipeline::ShowReadyToLoadMapInfoClient() {
    SetAllPanelsInactive();
    fillPanel(bigInfoPanelStandalone, kClientStartText, "Start Game", [this] { OnReadyToLoadMapButtonPressedClient(); }, true);
}

// Second half of the handshake, reached from the panel's button and from the list's confirm alike.
// A press before the server is ready, or after the menu was left, does nothing, so the answer goes
// out once.
void MenuPipeline::OnReadyToLoadMapButtonPressedClient() {
    if (!_serverIsReady || leaveCount_ > 0) return;
    SetAllPanelsInactive();
    if (menuSelectionScrollbar) menuSelectionScrollbar->HideBackButton();
    menuSettings->nameOfMainPlayer = User::Instance().settings.username;
    // Sent before the hand-over. The client then leaves without waiting, and the server leaves
    // when this message arrives.
    connector().sendMessage(Keys::READY_TO_LOAD_MAP_CLIENT, MessageStructs::MenuSettingsTransfer(*menuSettings));
    LeaveMenuOnce();
}

void MenuPipeline::LeaveMenuOnce() {
    if (leaveCount_ > 0) return;
    // Counted before the call, so that a hand-over that leads back here ends at the check above.
    // The count rises even when there is no game flow controller to call.
    ++leaveCount_;
    if (_gameFlowController) _gameFlowController->OnLeavingMenu(*this);
}
