// What the race scene builder asks of the Bluetooth link object "BluetoothConnection" in a
// multiplayer race: whether the two phones' clocks are synchronised. BluetoothConnection implements it.
#pragma once

#include "engine/core/Component.h"

class IRaceLink : public engine::Component {
public:
    static constexpr const char* kObjectName = "BluetoothConnection";

    virtual bool TimeSyncFinished() const = 0;
};
