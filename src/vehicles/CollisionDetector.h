// Sits on a car's physics body and tells the car when it touches a physical wall.
#pragma once

#include "core/IRaceParticipantHolder.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VehicleBaseControl;

// It also answers for its car when a track trigger meets the body: the body moves to the car's
// container at set-up, so the car control is no longer the parent of the body's colliders.
class CollisionDetector : public engine::Component, public IRaceParticipantHolder {
public:
    // Checked: the body can outlive its car control for the rest of a frame.
    engine::ComponentRef<VehicleBaseControl> vehicle;

    RaceParticipant* GetRaceParticipant() const override;

    void onContactBegin(const engine::Collision& collision) override;
    void onContactEnd(const engine::Collision& collision) override;
};
