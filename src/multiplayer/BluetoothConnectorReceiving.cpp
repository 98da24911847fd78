// The connector's receiving half: the once-per-frame read, the checks, storage, buffers,
// listeners and the receive pump.
#include "multiplayer/BluetoothConnector.h"

#include <stdexcept>

namespace Connectivity {

// Reads the plug-in only when the frame has moved on: after a fetch in frame 42, a second call in
// frame 42 tests 42 < 42 and does nothing. This lets the pump and every getMessagesOfType call use
// it freely.
void BluetoothConnector::fetchAndStoreMessages() {
    const std::int64_t frame = currentFrame();
    if (frameOfLastMessageFetch < frame) {
        const Bytes data = bluetoothAPI->fetchMessages();
        auto messages = MessageProcessingUtils::SplitByteArrayUsingLengthHeader(data);
        // An empty problem text means the message passed. Bad messages go before storage, so
        // neither buffers nor listeners see them.
        std::erase_if(messages, [](const Bytes& message) {
            const std::string problem = MessageStructs::checkIncomingMessage(message);
            if (problem.empty()) return false;
            engine::Log::error("BT: received message dropped: {}", problem);
            return true;
        });
        _messageStorage.StoreMessages(messages);
        // Buffers are filled before the listeners run, so a listener can already read its buffered
        // message. Taking the messages out of the storage leaves none there for getMessagesOfType
        // on a buffered key.
        for (auto& [key, buffer] : _messageBuffers) buffer.updateQueue(_messageStorage.GetMessagesWithKey(key));
        // Copies: a listener may register, unregister or read (which may nest another read here).
        const auto keys = _messageStorage.getKeysOfLastRecentMessages();
        for (const std::uint8_t key : keys) {
            const auto it = messageListeners.find(key);
            if (it == messageListeners.end()) continue;
            const auto callbacks = it->second;
            for (const auto& callback : callbacks)
                if (callback) callback();
        }
    }
    frameOfLastMessageFetch = frame;
}

namespace {

// Frees the pump slot when a pump ends or its task is stopped with its component, unless a
// newer pump has taken the slot meanwhile.
struct PumpSlot {
    // Both references point into the connector, so it must outlive the pump's task.
    bool& alreadyListening;
    const int& currentGeneration;
    int generation;
    // If pump 1 is stopped and pump 2 starts before pump 1 wakes, pump 1 ends with 1 against 2 and
    // leaves the flag up for pump 2.
    ~PumpSlot() {
        if (currentGeneration == generation) alreadyListening = false;
    }
};

}  // namespace

engine::Task BluetoothConnector::listenForMessages(float timeBetweenFetches) {
    // Clearing the request also hides it from an old pump that has not woken yet; the generation
    // test after the wait is what ends that one.
    _stopListening = false;
    if (_alreadyListening) {
        engine::Log::error(
            "The game is already listening for messages. The running receive pump has to be stopped before a new one "
            "is started");
        co_return;
    }
    _alreadyListening = true;
    const int generation = ++_pumpGeneration;
    PumpSlot slot{_alreadyListening, _pumpGeneration, generation};
    for (;;) {
        // Reading comes before waiting, so a new pump delivers at once.
        fetchAndStoreMessages();
        co_await engine::waitRealSeconds(timeBetweenFetches);
        if (_stopListening || generation != _pumpGeneration) co_return;
    }
}

// Frees the slot immediately, so a new pump may start right away, while the old one ends only when
// its current wait is over.
void BluetoothConnector::stopListeningForMessages() {
    _alreadyListening = false;
    _stopListening = true;
}

// A key has one listener: registering again replaces the earlier callback.
void BluetoothConnector::registerMessageListenerForKey(std::uint8_t key, CallbackFunction callback) {
    engine::Log::info("registered Message Listener for key {}", key);
    messageListeners[key] = {std::move(callback)};
}

void BluetoothConnector::unregisterMessageListenerForKey(std::uint8_t key) {
    if (messageListeners.erase(key) == 0)
        engine::Log::error("The Key {}is not registered and cannot be removed", key);
}

// Registered buffers stay, together with what they hold.
void BluetoothConnector::unregisterAllMessageListenerAndEmptyMessageStorage() {
    engine::Log::info("unregistered all message Listeners ({})", messageListeners.size());
    messageListeners.clear();
    _messageStorage.Clear();
}

void BluetoothConnector::registerBufferForMessagesOfKey(std::uint8_t key, int bufferSize) {
    if (_messageBuffers.count(key)) throw std::logic_error("A MessageBuffer for this key is already registered");
    _messageBuffers.emplace(key, MessageBuffer(bufferSize));
}

void BluetoothConnector::unregisterBufferForMessagesOfKey(std::uint8_t key) {
    if (_messageBuffers.erase(key) == 0) throw std::logic_error("No MessageBuffer for this key registered");
}

// The reference stays valid while other keys come and go, until this key is unregistered.
MessageBuffer& BluetoothConnector::bufferOf(std::uint8_t key) {
    const auto it = _messageBuffers.find(key);
    if (it == _messageBuffers.end()) throw std::logic_error("No MessageBuffer for this key registered");
    return it->second;
}

}  // namespace Connectivity
