// A route checkpoint of the rule-based test driver: a trigger across the road whose target (its
// last child) gives the aim point and aim heading, with the weights of the driver's terms while it
// heads here. It reports only rule-based test cars (exactly Test_KI) to the map controller.
#pragma once

#include <cstdint>

#include "core/TriggerOccupancy.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class MapController;

class KI_Checkpoint : public engine::Component {
public:
    static constexpr const char* kTag = "KI_Checkpoint";

    int32_t index = -1;
    int32_t option = 0;
    bool changeOptionAllowedHere = true;
    float maxSpeed = 0.0f;  // m/s, read only by Test_KI::Desire_Breakpoint
    float biasStrength = 1.0f;
    float strengthTarget = 1.0f;
    float strengthIdealLine = 1.0f;
    float strengthRadar = 1.0f;
    float driftMultiplier = 1.0f;
    engine::ObjectRef target;

    void SetIndex(int32_t value) { index = value; }
    int32_t GetIndex() const { return index; }
    void SetOption(int32_t value) { option = value; }
    int32_t GetOption() const { return option; }
    void SetTarget(engine::SceneObject* object);
    engine::SceneObject* GetTarget() const;
    void SetMapController(MapController* controller);

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void registerComponent();

private:
    engine::ComponentRef<MapController> mapController;
    TriggerOccupancy occupancy_;
};
