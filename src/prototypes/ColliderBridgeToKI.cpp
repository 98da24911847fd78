/*
 * Hands contacts and trigger entries straight to the client, and drops them while no client is
 * set.
 */
#include "prototypes/ColliderBridgeToKI.h"

#include "prototypes/ColliderBridgeClientIF.h"

void ColliderBridgeToKI::onContactBegin(const engine::Collision& collision) {
    if (_enemyKi) _enemyKi->OnCollisionEnterBridge(collision);
}

void ColliderBridgeToKI::onTriggerEnter(engine::Collider& other) {
    if (_enemyKi) _enemyKi->OnTriggerEnterBridge(other);
}
