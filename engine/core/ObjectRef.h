// Generation-checked references to scene objects and components: they answer null once the
// object is gone, so a rocket's target or a participant's car can die safely under them.
#pragma once

#include <cstdint>

namespace engine {

class SceneObject;

struct ObjectRef {
    uint32_t slot = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    bool empty() const { return slot == 0; }
    // The object, or null once it has been freed (also when marked for destruction).
    SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(ObjectRef, ObjectRef) = default;
};

// Its members are defined in SceneObject.h: a file that calls them includes it (without it the
// call links only while another file happens to emit a copy, and an optimised build fails).
template <typename T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component);  // NOLINT: implicit from a live component is the point

    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = ComponentRef(); }

private:
    ObjectRef object_;
    uint64_t serial_ = 0;
};

}  // namespace engine
