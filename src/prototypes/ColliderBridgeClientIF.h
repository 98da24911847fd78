// Whoever wants the contacts and trigger entries of another object's colliders.
#pragma once

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

class ColliderBridgeClientIF {
public:
    virtual ~ColliderBridgeClientIF() = default;
    virtual void OnCollisionEnterBridge(const engine::Collision& collision) = 0;
    virtual void OnTriggerEnterBridge(engine::Collider& other) = 0;
};
