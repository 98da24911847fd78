// Sits on a car's physics body and tells the car when it touches a physical wall.
#pragma once

#include "engine/core/Component.h"

class VehicleBaseControl;

class CollisionDetector : public engine::Component {
public:
    VehicleBaseControl* vehicle = nullptr;

    void onContactBegin(const engine::Collision& collision) override;
    void onContactEnd(const engine::Collision& collision) override;
};
