// The test benches' payload ring.
#include "multiplayer/MessageBuffer.h"

#include <algorithm>

#include "engine/core/Log.h"

MessageBuffer::MessageBuffer(int size) {
    if (size <= 1) engine::Log::error("Size can't be smaller than 2");
    // At least one slot must exist, since advance takes the index modulo the queue size.
    queue.resize(static_cast<std::size_t>(std::max(1, size)));
}

void MessageBuffer::updateQueue(const std::vector<Bytes>& payloads) {
    for (const auto& payload : payloads) updateQueue(payload);
}

void MessageBuffer::updateQueue(const Bytes& payload) {
    // An empty payload would look like a free slot and upset the full test and the count.
    if (payload.empty()) {
        engine::Log::error("Message Length can't be 0");
        return;
    }
    addMessage(payload);
}

void MessageBuffer::addMessage(Bytes payload) {
    queue[static_cast<std::size_t>(tailIndex)] = std::move(payload);
    // With three slots holding A, B, C, adding D replaces A and moves the head to B, now the
    // oldest.
    if (headIndex == tailIndex && bufferFull) advance(headIndex);
    advance(tailIndex);
    // An occupied slot at the new tail means the ring has wrapped onto unread data.
    if (!queue[static_cast<std::size_t>(tailIndex)].empty()) {
        bufferFull = true;
        fullForFirstTime = true;
    }
}

MessageBuffer::Bytes MessageBuffer::getNextMessage() {
    auto& slot = queue[static_cast<std::size_t>(headIndex)];
    if (!fullForFirstTime || slot.empty()) return {};
    Bytes payload = std::move(slot);
    // Emptiness marks the slot as free for addMessage; fullForFirstTime stays set, so later reads
    // need no refill.
    slot.clear();
    advance(headIndex);
    bufferFull = false;
    return payload;
}

int MessageBuffer::getCurrentNumberOfMessages() const {
    return static_cast<int>(std::count_if(queue.begin(), queue.end(), [](const Bytes& b) { return !b.empty(); }));
}
