// Passes the contacts and trigger entries of its own object (a car body) on to a client, so an
// agent living on another object hears its car hit a wall.
#pragma once

#include "engine/core/Component.h"

class ColliderBridgeClientIF;

class ColliderBridgeToKI : public engine::Component {
public:
    ColliderBridgeClientIF* _enemyKi = nullptr;

    void Initialize(ColliderBridgeClientIF* client) { _enemyKi = client; }
    void onContactBegin(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
};
