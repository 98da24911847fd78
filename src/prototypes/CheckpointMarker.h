// The marker of one opponent checkpoint in the route editors: the object stands where the
// checkpoint is and carries its flags and condition alternative; the editor copies them into the
// checkpoint every frame. `setToFloor` drops the marker onto the ground below it once.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class CheckpointMarker : public engine::Component {
public:
    static constexpr float kFloorProbe_m = 100.0f;
    static constexpr float kAboveFloor_m = 0.01f;

    bool possibleRecoverCheckpoint = true;
    bool decisionCheckpoint = false;
    bool conditionalCheckpoint = false;
    bool startAndTargetCheckpoint = false;
    engine::ObjectRef markerGO;
    int32_t index = 0;
    bool setToFloor = false;
    int32_t optionOfConditionAlternative = 0;
    int32_t cpOfConditionAlternative = 0;

    // Clears the request; moves the marker onto the ground (not a trigger) within 100 m below, if any.
    void DropToFloor();
    void onFrame() override;
};
