// The earlier master menu's multiplayer view: the paired and the discovered devices as two lists
// of rows with a start button each, connecting through the live connector. In the developer's
// editor view the paired list also shows a sample device, kept across its pulls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/earlier/MenuInteractionBase.h"
#include "frontend/earlier/ScrollViewAdapter.h"
#include "multiplayer/BluetoothDevice.h"

class RaceParticipant;

class MenuMultiplayerInteraction;

class View_BluetoothDevice : public engine::Component {
public:
    engine::ObjectRef name, mac, text_Start, button_Start;  // texts and the button
    MenuMultiplayerInteraction* menuInteraction = nullptr;
    void Show(const ObjectModel::BluetoothDevice& device);
    void SetStatus(const std::string& status);
    std::string Mac() const;
    void connect();
    void onStart() override;
};

class ScrollViewAdapter_Devices : public ScrollViewAdapter<ObjectModel::BluetoothDevice> {
public:
    MenuMultiplayerInteraction* menuMultiplayer = nullptr;
    // When exactly one row's device has this MAC, its start text shows the status.
    void TrySetButtonStatus(const std::string& mac, const std::string& status);

protected:
    void FillItem(engine::SceneObject& row, const ObjectModel::BluetoothDevice& item) override;
};

class ScrollViewAdapter_Paired : public ScrollViewAdapter_Devices {
public:
    std::vector<ObjectModel::BluetoothDevice> samples;  // the editor's sample devices
    void onStart() override;
};

class ScrollViewAdapter_Discovered : public ScrollViewAdapter_Devices {
public:
    void AddSampleToList();
    void StartDiscovery();
    void StopDiscovery();
    void onStart() override;

private:
    engine::TaskHandle discovery_{};
};

class MenuMultiplayerInteraction : public MenuInteractionBase {
public:
    engine::ObjectRef TXT_MakeDeviceVisible, TXT_StartDiscovery;
    engine::ComponentRef<ScrollViewAdapter_Paired> scrollView_PairedDevices;
    engine::ComponentRef<ScrollViewAdapter_Discovered> scrollView_DiscoveredDevices;

    void connectToDevice(const std::string& mac);
    void StartDiscovery();
    void MakeDeviceVisible();
    void BTN_Back();
    void addSampleToList();
    // The two test starts went through the lobby store that is gone: they only say so.
    void Button_TestMutiplayer();
    void Button_TestOnlyPlayer();
    void MeConnectedToServer() {}
    void ClientHasConnectedToMe() {}
    static std::vector<std::unique_ptr<RaceParticipant>> GenerateTestParticipantOnlyPlayer();
    static std::vector<std::unique_ptr<RaceParticipant>> GenerateTestParticipantsMulti();

private:
    void setStatus(const std::string& mac, const std::string& status);
};
