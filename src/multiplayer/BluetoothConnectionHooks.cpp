// Finding the surviving link object by its name.
#include "multiplayer/BluetoothConnectionHooks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

BluetoothConnectionHooks* BluetoothConnectionHooks::Find() {
    // Without a running engine the answer is null and nothing is logged, unlike the two failures
    // below.
    if (!engine::Engine::hasCurrent()) return nullptr;
    engine::SceneObject* object = engine::Engine::current().find(kObjectName);
    if (object == nullptr) {
        engine::Log::error("Bluetooth ConnectionGO not found");
        return nullptr;
    }
    // Asks for the interface, so a component derived from it is found and callers need not know
    // the concrete class.
    auto* connection = object->getComponent<BluetoothConnectionHooks>();
    if (connection == nullptr) {
        engine::Log::error("Didnt find BluetoothConnection Script on GO");
        return nullptr;
    }
    engine::Log::info("Bluetooth COnnection: {}", object->name());
    return connection;
}
