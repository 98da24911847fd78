// A participant's car, held by a generation-checked reference: once the car's component is
// destroyed (its scene goes, or the car is removed) the reference answers null, so a participant
// can never reach a freed car. A car that is not a scene component (test fakes) is held as given.
#pragma once

#include "core/RaceVehicle.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class RaceVehicleRef {
public:
    RaceVehicleRef() = default;
    RaceVehicleRef(RaceVehicle* vehicle) { *this = vehicle; }  // NOLINT: assigned like the pointer it replaces
    RaceVehicleRef& operator=(RaceVehicle* vehicle) {
        raw_ = vehicle;
        auto* component = dynamic_cast<engine::Component*>(vehicle);
        // A component not yet on an object (built by hand in a unit test) has nothing to check against.
        checked_ = component != nullptr && component->hasObject();
        component_ = component;
        return *this;
    }

    RaceVehicle* get() const {
        if (checked_ && !component_.get()) return nullptr;
        return raw_;
    }
    // The car only when it is a scene component known to be alive; a fake held as given is left out,
    // since nothing says whether it still exists.
    RaceVehicle* getIfChecked() const { return checked_ ? get() : nullptr; }
    RaceVehicle* operator->() const { return get(); }
    operator RaceVehicle*() const { return get(); }  // NOLINT: reads like the pointer it replaces

private:
    RaceVehicle* raw_ = nullptr;
    engine::ComponentRef<engine::Component> component_;
    bool checked_ = false;
};
