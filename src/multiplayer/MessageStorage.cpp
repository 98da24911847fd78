// Per-key message storage.
#include "multiplayer/MessageStorage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"

// A limit below 1 becomes 1; with 0, even an empty list would count as full and each message would
// log the warning.
MessageStorage::MessageStorage(int max) : maxNumOfItemsPerKey(std::max(1, max)) {}

void MessageStorage::StoreMessages(const std::vector<Bytes>& messages) {
    // The key list describes this batch alone, so a call without messages leaves it empty.
    keysOfLastMessages.clear();
    for (const auto& message : messages) {
        if (message.empty()) continue;
        const std::uint8_t key = message[0];
        // The key byte is cut off here; a message of just that byte is stored as an empty payload
        // and still counts towards the limit.
        StoreMessage(key, Bytes(message.begin() + 1, message.end()));
        if (std::find(keysOfLastMessages.begin(), keysOfLastMessages.end(), key) == keysOfLastMessages.end())
            keysOfLastMessages.push_back(key);
    }
}

void MessageStorage::StoreMessage(std::uint8_t key, Bytes payload) {
    auto& list = bluetoothMessageDictionary[key];
    // With a limit of 3, the fourth unread message finds three stored, drops them and is then kept
    // alone, so the newest message survives.
    if (static_cast<int>(list.size()) >= maxNumOfItemsPerKey) {
        engine::Log::warning(
            "Message Storage of key {} was full (maximum of {} items). The Storage for the key was cleared.", key,
            maxNumOfItemsPerKey);
        list.clear();
    }
    list.push_back(std::move(payload));
}

std::vector<MessageStorage::Bytes> MessageStorage::GetMessagesWithKey(std::uint8_t key) {
    const auto it = bluetoothMessageDictionary.find(key);
    if (it == bluetoothMessageDictionary.end()) return {};
    // The list is moved out and an empty one left in the map, so a second call returns nothing and
    // printKeys still shows the key, with 0 messages.
    return std::exchange(it->second, {});
}

void MessageStorage::ClearMessageStorageOfKey(std::uint8_t key) {
    const auto it = bluetoothMessageDictionary.find(key);
    if (it == bluetoothMessageDictionary.end()) return;
    it->second.clear();
    engine::Log::info("BT: Cleared key {}.", key);
}

// Removes the map entries themselves, unlike ClearMessageStorageOfKey; the keys of the last batch
// stay until the next StoreMessages.
void MessageStorage::Clear() {
    bluetoothMessageDictionary.clear();
    engine::Log::info("BT: Cleared bluetoothMessageDict. Count ={}", bluetoothMessageDictionary.size());
}

void MessageStorage::printKeys() const {
    std::string text;
    for (const auto& [key, list] : bluetoothMessageDictionary)
        text += "Key: " + std::to_string(key) + " NumberOfMessages: " + std::to_string(list.size()) + "\n";
    engine::Log::info("{}", text);
}

std::size_t MessageStorage::countOfKey(std::uint8_t key) const {
    const auto it = bluetoothMessageDictionary.find(key);
    return it == bluetoothMessageDictionary.end() ? 0 : it->second.size();
}
