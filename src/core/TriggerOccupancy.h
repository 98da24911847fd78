// Which cars are inside a trigger: a car body has several colliders, each entering and leaving on
// its own, so a trigger counts them per body object and sees a car arrive only with the first.
#pragma once

#include <vector>

#include "engine/core/ObjectRef.h"

namespace engine {
class SceneObject;
}

class TriggerOccupancy {
public:
    // True when this collider's object had no collider inside before: the car has just arrived.
    bool Enter(const engine::SceneObject& colliderObject);
    void Exit(const engine::SceneObject& colliderObject);

private:
    struct Entry {
        engine::ObjectRef object;
        int colliders = 0;
    };
    std::vector<Entry> inside_;
};
