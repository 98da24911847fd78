// The game's one access to the link: a process-wide object in front of the plug-in wrapper.
// Sending half: device lists, permissions (desktop stand-ins that grant), discovery, server and
// client connecting, the two clock synchronisation routines, sending records. Receiving half:
// the plug-in is read at most once per rendered frame; what arrives is checked, stored per key
// (MessageStorage) and announced to the key's listener. Its waiting routines are frame tasks the
// calling component runs; all of it lives on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothDevice.h"
#include "multiplayer/BluetoothMessage.h"
#include "multiplayer/LinkCallbacks.h"
#include "multiplayer/MessageBuffer.h"
#include "multiplayer/MessageKeys.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "multiplayer/MessageStorage.h"

namespace Connectivity {

// The platform's answers to a permission request, each given the permission's name.
struct PermissionCallbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
};

class BluetoothConnector {
public:
    static constexpr int kMaxMessagesPerKey = 100;

    // Made on first use, bound to BluetoothAPI::PluginInstance() at that moment.
    static BluetoothConnector& Instance();
    // Drops the instance so that the next use makes a new one (tests). Stop every task running
    // one of its routines first.
    static void ResetInstance();
    static bool alreadyInstatiated;

    bool bt_supported = true;

    // Pass-through to the plug-in.
    void initBluetooth();
    bool bluetoothIsOn();
    std::string GetDeviceName();
    void makeDeviceVisible();
    void stopDiscovery();
    bool isConnected();
    bool isServer();
    void resetConnection();
    int GetSDKLevel() const { return bluetoothAPI->SDKLevel; }

    std::vector<ObjectModel::BluetoothDevice> getPairedDevices();
    void buildServer();
    void connectToDevice(const std::string& mac);

    // Frame tasks.
    engine::Task establishConnection(std::string mac, int timeout, CallbackFunction_WithString onSuccess,
                                     CallbackFunction onFailure);
    engine::Task discoverNewDevices(double timeout, DiscoveryCallBack onSuccess, CallbackFunction onStopped);
    engine::Task syncTimeServer(int timeoutInSeconds, OnTimeSyncSuccessCallback onSuccess, CallbackFunction onTimeout);
    engine::Task getsyncTimeClient(int timeoutInSeconds, OnTimeSyncSuccessCallback onSuccess, CallbackFunction onTimeout);

    template <MessageStructs::MessageRecord T>
    void sendMessage(std::uint8_t key, const T& message) {
        bluetoothAPI->sendMessage(
            MessageProcessingUtils::AppendKey(key, MessageProcessingUtils::ConvertStructToByteArray(message)));
    }
    template <MessageStructs::MessageRecord T>
    void sendMessage(MessageStructs::Keys key, const T& message) {
        sendMessage(MessageStructs::keyByte(key), message);
    }

    bool HasPermissionToDiscover() const;
    void AskPermissionToDiscover();
    bool HasPermissionBluetoothConnect() const;
    void AskPermissionBluetoothConnect(const PermissionCallbacks& callbacks);
    bool HasPermissionBluetoothScan() const;
    void AskPermissionBluetoothScan();

    // Receiving half.
    void fetchAndStoreMessages();
    engine::Task listenForMessages(float timeBetweenFetches);
    void stopListeningForMessages();
    void registerMessageListenerForKey(std::uint8_t key, CallbackFunction callback);
    void unregisterMessageListenerForKey(std::uint8_t key);
    bool hasMessageListenerForKey(std::uint8_t key) const { return messageListeners.count(key) > 0; }
    void unregisterAllMessageListenerAndEmptyMessageStorage();
    void ClearMessageStorage() { _messageStorage.Clear(); }
    void ClearMessageStorageForKey(std::uint8_t key) { _messageStorage.ClearMessageStorageOfKey(key); }

    // Every stored record of the key, oldest first; the key is left empty. A stored image that
    // fails its type's checks is dropped with an error, never handed on.
    template <MessageStructs::MessageRecord T>
    std::vector<T> getMessagesOfType(std::uint8_t key) {
        fetchAndStoreMessages();
        std::vector<T> records;
        for (const auto& payload : _messageStorage.GetMessagesWithKey(key))
            if (auto record = convert<T>(key, payload)) records.push_back(*record);
        return records;
    }
    template <MessageStructs::MessageRecord T>
    std::vector<T> getMessagesOfType(MessageStructs::Keys key) {
        return getMessagesOfType<T>(MessageStructs::keyByte(key));
    }

    void registerBufferForMessagesOfKey(std::uint8_t key, int bufferSize);
    void unregisterBufferForMessagesOfKey(std::uint8_t key);
    template <MessageStructs::MessageRecord T>
    std::vector<T> getBufferedMessageOfType(std::uint8_t key) {
        fetchAndStoreMessages();
        const Bytes payload = bufferOf(key).getNextMessage();
        if (payload.empty()) return {};
        if (auto record = convert<T>(key, payload)) return {*record};
        return {};
    }

    bool isListening() const { return _alreadyListening; }
    const MessageStorage& messageStorage() const { return _messageStorage; }

private:
    using Bytes = engine::link::Bytes;
    BluetoothConnector();

    template <MessageStructs::MessageRecord T>
    std::optional<T> convert(std::uint8_t key, const Bytes& payload) {
        std::string problem;
        auto record = MessageProcessingUtils::TryConvertByteArrayToStruct<T>(payload, problem);
        if (!record) engine::Log::error("BT: message of key {} ({}) dropped: {}", key, MessageStructs::keyName(key), problem);
        return record;
    }
    MessageBuffer& bufferOf(std::uint8_t key);
    std::int64_t currentFrame() const;

    static std::unique_ptr<BluetoothConnector> _instance;

    std::unique_ptr<BluetoothAPI> bluetoothAPI;
    MessageStorage _messageStorage{kMaxMessagesPerKey};
    std::map<std::uint8_t, MessageBuffer> _messageBuffers;
    std::map<std::uint8_t, std::vector<CallbackFunction>> messageListeners;
    std::int64_t frameOfLastMessageFetch = -1;
    bool _alreadyListening = false;
    bool _stopListening = false;
    // Each pump start takes a new number; a pump whose number is no longer current ends at its
    // next wake-up, so a restarted pump never leaves two running.
    int _pumpGeneration = 0;
};

}  // namespace Connectivity
