// SUBMIT_PARTICIPANT: one participant ID.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Participant : BluetoothMessage {
    static constexpr std::size_t Size = 4;
    std::int32_t ID = 0;
    Participant() = default;
    explicit Participant(std::int32_t id) : ID(id) {}
    // RecordWriter and RecordReader both walk this list, so a change here alters the sent image
    // and its reading together, and Size must follow.
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int32(m.ID);
    }
};

}  // namespace MessageStructs
