// A record without fields, kept for the wire format; nobody sends it.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

// Its image is one byte of no meaning (written 0).
struct SettingSelectedVehicle : BluetoothMessage {
    static constexpr std::size_t Size = 1;
    // The image carries no field.
    template <class Self, class Fields>
    static void fields(Self&, Fields&) {}
};

}  // namespace MessageStructs
