/*
 * Runs the paired and discovered Bluetooth lists and the connections started from their rows. Each
 * adapter refreshes its rows in an endless task: the paired one first pulls its devices from the
 * connector, while the discovered one shows whatever the discovery callback last stored. A row's
 * button hands its MAC to the menu, and the outcome returns as text on the row through setStatus,
 * which tries both lists.
 */
#include "frontend/earlier/MenuMultiplayerInteraction.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "core/RaceParticipant.h"
#include "frontend/earlier/EarlierWidgets.h"
#include "frontend/earlier/MasterMenuController.h"
#include "multiplayer/BluetoothConnector.h"
#include "testbench/DevRaceOptions.h"

namespace {
constexpr double kPullInterval_s = 0.25;
Connectivity::BluetoothConnector& link() { return Connectivity::BluetoothConnector::Instance(); }
}  // namespace

using earlier_ui::setText;
using earlier_ui::textOf;

void View_BluetoothDevice::onStart() {
    earlier_ui::onClick(button_Start, [this] { connect(); });
}

// Called through FillItem when the row is made. Refresh() leaves existing rows alone, so a status
// written later survives the following pulls, and a changed device name does not reach a row
// already shown.
void View_BluetoothDevice::Show(const ObjectModel::BluetoothDevice& device) {
    setText(name, device.name);
    setText(mac, device.mac);
    setText(text_Start, device.status_button_start);
}

void View_BluetoothDevice::SetStatus(const std::string& status) { setText(text_Start, status); }
std::string View_BluetoothDevice::Mac() const { return textOf(mac); }

void View_BluetoothDevice::connect() {
    if (menuInteraction == nullptr) return;
    // The editor view makes no connection; a click there only puts a sample into the discovered
    // list.
    if (DevRaceOptions::editor) {
        menuInteraction->addSampleToList();
        return;
    }
    // Written before the attempt starts, so it cannot overwrite the result text that the callbacks
    // set.
    SetStatus("Connecting...");
    menuInteraction->connectToDevice(Mac());
}

void ScrollViewAdapter_Devices::FillItem(engine::SceneObject& row, const ObjectModel::BluetoothDevice& item) {
    if (auto* view = row.getComponentInChildren<View_BluetoothDevice>(true)) {
        view->menuInteraction = menuMultiplayer;
        view->Show(item);
    }
}

// Counts the rows with this MAC first: with none, the call does nothing, which lets setStatus
// offer a status to both lists; with two, it is unclear which row is meant, so neither changes.
void ScrollViewAdapter_Devices::TrySetButtonStatus(const std::string& mac, const std::string& status) {
    int matches = 0;
    for (const auto& [device, row] : CurrentlyDisplayed) matches += device.mac == mac ? 1 : 0;
    if (matches != 1) return;
    if (engine::SceneObject* row = RowOf(mac))
        if (auto* view = row->getComponentInChildren<View_BluetoothDevice>(true)) view->SetStatus(status);
}

void ScrollViewAdapter_Paired::onStart() {
    if (DevRaceOptions::editor) {
        // Numbered by the list's size at start: with an empty list the sample is "Sample Name 0"
        // with "Sample MAC 0".
        const std::string n = std::to_string(ToBeDisplayed.size());
        samples.push_back({"Sample Name " + n, "Sample MAC " + n});
    }
    // The lambda captures nothing and takes the adapter as a parameter, because a coroutine copies
    // its parameters into its frame while captures stay in the lambda object, which is gone after
    // this statement.
    startTask([](ScrollViewAdapter_Paired* self) -> engine::Task {
        for (;;) {
            auto& connector = link();
            if (connector.bt_supported) {
                engine::Log::info("Now pull devices...");
                // Replaces the whole list, samples included, which is why they are kept apart and
                // added again below.
                self->ToBeDisplayed = connector.getPairedDevices();
            }
            for (const auto& s : self->samples) self->ToBeDisplayed.push_back(s);
            self->Refresh();
            co_await engine::waitSeconds(kPullInterval_s);
        }
    }(this));
}

// Only mirrors ToBeDisplayed into rows; the discovery callback writes that list without
// refreshing, so a found device shows up at the next pass, about 0.25 s later at most.
void ScrollViewAdapter_Discovered::onStart() {
    startTask([](ScrollViewAdapter_Discovered* self) -> engine::Task {
        for (;;) {
            self->Refresh();
            co_await engine::waitSeconds(kPullInterval_s);
        }
    }(this));
}

// Assigns rather than appends, so repeated clicks still leave one sample, and the next discovery
// result replaces it.
void ScrollViewAdapter_Discovered::AddSampleToList() {
    ToBeDisplayed = {ObjectModel::BluetoothDevice("sample 1", "sample 1")};
    Refresh();
}

void ScrollViewAdapter_Discovered::StartDiscovery() {
    // Ends a search still running, so that two tasks never write ToBeDisplayed in turn.
    if (isTaskRunning(discovery_)) stopTask(discovery_);
    discovery_ = startTask(link().discoverNewDevices(
        30.0, [this](const std::vector<ObjectModel::BluetoothDevice>& found) { ToBeDisplayed = found; },
        [] { engine::Log::info("Discovery stopped"); }));
}

// The connector is told to stop even when no discovery task is running here.
void ScrollViewAdapter_Discovered::StopDiscovery() {
    if (isTaskRunning(discovery_)) stopTask(discovery_);
    link().stopDiscovery();
}

// A device shown in both lists gets the text in both; one shown in neither is passed over
// silently.
void MenuMultiplayerInteraction::setStatus(const std::string& mac, const std::string& status) {
    if (auto* paired = scrollView_PairedDevices.get()) paired->TrySetButtonStatus(mac, status);
    if (auto* discovered = scrollView_DiscoveredDevices.get()) discovered->TrySetButtonStatus(mac, status);
}

void MenuMultiplayerInteraction::connectToDevice(const std::string& mac) {
    startTask(link().establishConnection(
        mac, 10, [this](const std::string& connected) { setStatus(connected, "Success..."); },
        [this, mac] {
            engine::Log::error("Connection Failed");
            setStatus(mac, "Failed. Retry!");
        }));
}

void MenuMultiplayerInteraction::StartDiscovery() {
    if (auto* discovered = scrollView_DiscoveredDevices.get()) discovered->StartDiscovery();
    setText(TXT_StartDiscovery, "Discovering...");
}

void MenuMultiplayerInteraction::MakeDeviceVisible() {
    link().makeDeviceVisible();
    setText(TXT_MakeDeviceVisible, "Is Visible...");
}

void MenuMultiplayerInteraction::BTN_Back() {
    if (MasterMenuController* m = menu()) m->Home();
}

void MenuMultiplayerInteraction::Button_TestMutiplayer() { engine::Log::error("War mal mit LobbyINputStorage gelöst"); }
void MenuMultiplayerInteraction::Button_TestOnlyPlayer() { engine::Log::error("War mal mit LobbyINputStorage gelöst"); }

std::vector<std::unique_ptr<RaceParticipant>> MenuMultiplayerInteraction::GenerateTestParticipantOnlyPlayer() {
    std::vector<std::unique_ptr<RaceParticipant>> list;
    list.push_back(RaceParticipant::GenerateNew(nullptr, RaceParticipant::Purpose::PLAYER_SINGLE, 0,
                                                AvailableVehicles::CompactRallyCar, AvailabeMaterials::BLUE, -1));
    return list;
}

// A local player and a human opponent with the same vehicle and material; only the purpose and the
// third argument (0 and 1) differ. The caller owns both.
std::vector<std::unique_ptr<RaceParticipant>> MenuMultiplayerInteraction::GenerateTestParticipantsMulti() {
    std::vector<std::unique_ptr<RaceParticipant>> list;
    list.push_back(RaceParticipant::GenerateNew(nullptr, RaceParticipant::Purpose::PLAYER_MULTI, 0,
                                                AvailableVehicles::CompactRallyCar, AvailabeMaterials::BLUE, -1));
    list.push_back(RaceParticipant::GenerateNew(nullptr, RaceParticipant::Purpose::ENEMY_MULTI_HUMAN, 1,
                                                AvailableVehicles::CompactRallyCar, AvailabeMaterials::BLUE, -1));
    return list;
}

void MenuMultiplayerInteraction::addSampleToList() {
    if (auto* discovered = scrollView_DiscoveredDevices.get()) discovered->AddSampleToList();
}
