// A checkpoint sensor on a trigger object of the track: reports every car entering it, with the
// sensor's index, to the map controller, which feeds the race's lap rule. A car is reported once
// per entry, however many of its colliders cross; driving through again is reported again (the
// lap rule ignores repeats).
#pragma once

#include <cstdint>

#include "core/IMapController.h"
#include "core/TriggerOccupancy.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class SceneObject;
}

class CheckpointSensor : public engine::Component {
public:
    static constexpr const char* kTypeName = "CheckpointSensor";

    void SetMapController(IMapController* controller) { mapController = controller; }
    void SetIndex(int32_t value) { index = value; }
    int32_t GetIndex() const { return index; }

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // The trigger rule itself, for the object of the collider that entered.
    void TriggerEnteredBy(const engine::SceneObject& colliderObject);

private:
    int32_t index = -1;  // set by the scene builder
    engine::ComponentRef<IMapController> mapController;
    TriggerOccupancy occupancy_;
};
