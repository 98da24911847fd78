// What a race asks of the link object on the scene object "BluetoothConnection" that survives
// from the menu: whether the phones are connected, which one is the server, and the clock offset.
// The BluetoothConnection component implements it.
#pragma once

#include <cstdint>

#include "core/IRaceLink.h"

// The scene builder's view of the same object (IRaceLink) asks only whether the clocks are synchronised.
class BluetoothConnectionHooks : public IRaceLink {
public:
    virtual bool Connected() const = 0;
    virtual bool Server() const = 0;
    // The other phone's Clock minus this one's, ms: a stamp t taken over there is t - TimeSyncResult
    // here. Throws std::logic_error before a successful synchronisation.
    virtual int64_t TimeSyncResult() const = 0;

    // The link object of the running engine, or null with the error logged ("Bluetooth
    // ConnectionGO not found" / "Didnt find BluetoothConnection Script on GO").
    static BluetoothConnectionHooks* Find();
};
