// A ring of payload slots for one key, for the link test benches: it hands out nothing until it
// has once been full, then the oldest payload first; when full, a new payload overwrites the
// oldest. An empty slot holds an empty payload.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/link/LinkPlugin.h"

class MessageBuffer {
public:
    using Bytes = engine::link::Bytes;

    // Fewer than 2 slots logs an error; fewer than 1 gets 1, since a ring needs a slot to write.
    explicit MessageBuffer(int size);

    void updateQueue(const std::vector<Bytes>& payloads);
    void updateQueue(const Bytes& payload);
    void addMessage(Bytes payload);
    // The oldest payload, or an empty one while the ring has not yet been full or holds nothing.
    Bytes getNextMessage();
    int getCurrentNumberOfMessages() const;

private:
    void advance(int& index) const { index = (index + 1) % static_cast<int>(queue.size()); }

    std::vector<Bytes> queue;
    int headIndex = 0;
    int tailIndex = 0;
    bool bufferFull = false;
    bool fullForFirstTime = false;
};
