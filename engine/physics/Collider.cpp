// Collider base: joins and leaves the physics world with its enabled state.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

// Also covers destruction without a preceding onDisable, so the world keeps no pointer to a dead
// collider.
Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    // Already joined, so enabling twice does not add it twice.
    if (world_) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->addCollider(*this);
    } else {
        Log::warning("collider on '{}' has no physics world to join", object().name());
    }
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

// Only marks the change; the next sync does the work, so several setters in a row cost one update.
// Without structureDirty, a sync that skips transforms would return early and miss it.
void Collider::shapeChanged() {
    if (record_) {
        record_->dirty = true;
        if (world_) world_->state().structureDirty = true;
    }
}

// Null until the collider's record has been given a body.
RigidBody* Collider::attachedRigidBody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

}  // namespace engine
