/*
 * Counts colliders per body object so that a car's arrival is reported once. For a car with three
 * colliders, Enter returns true, then false twice, and the entry goes with the third Exit.
 */
#include "core/TriggerOccupancy.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

bool TriggerOccupancy::Enter(const engine::SceneObject& colliderObject) {
    // Bodies destroyed inside never leave; drop them so their slots cannot be mistaken later.
    std::erase_if(inside_, [](const Entry& e) { return !e.object.get(); });
    const engine::ObjectRef ref = colliderObject.ref();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Entry& e) { return e.object == ref; });
    if (it != inside_.end()) {
        ++it->colliders;
        return false;
    }
    inside_.push_back({ref, 1});
    return true;
}

void TriggerOccupancy::Exit(const engine::SceneObject& colliderObject) {
    const engine::ObjectRef ref = colliderObject.ref();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Entry& e) { return e.object == ref; });
    // An exit without a matching entry is ignored; the end() test must come first, since the
    // decrement dereferences the iterator.
    if (it != inside_.end() && --it->colliders <= 0) inside_.erase(it);
}
