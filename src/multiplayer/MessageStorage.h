// Received messages kept per key until a reader takes them, in arrival order, at most
// maxNumOfItemsPerKey per key: a key that reaches the limit is emptied (with a warning) before
// the next message is kept, so a key nobody reads cannot grow without end.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/link/LinkPlugin.h"

class MessageStorage {
public:
    using Bytes = engine::link::Bytes;

    explicit MessageStorage(int maxNumOfItemsPerKey);

    // Each message: key byte first, then the record image. Remembers the distinct keys of this
    // batch, in order of first arrival. Empty messages are skipped.
    void StoreMessages(const std::vector<Bytes>& messages);
    void StoreMessage(std::uint8_t key, Bytes payload);
    // The key's payloads, oldest first; the key is left empty.
    std::vector<Bytes> GetMessagesWithKey(std::uint8_t key);
    std::vector<std::uint8_t> getKeysOfLastRecentMessages() const { return keysOfLastMessages; }
    void ClearMessageStorageOfKey(std::uint8_t key);
    void Clear();
    void printKeys() const;

    std::size_t countOfKey(std::uint8_t key) const;

private:
    std::map<std::uint8_t, std::vector<Bytes>> bluetoothMessageDictionary;
    std::vector<std::uint8_t> keysOfLastMessages;
    int maxNumOfItemsPerKey;
};
