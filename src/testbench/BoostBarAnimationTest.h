// Test component on the mask of a boost bar: the bar shows the test car's participant's boost
// fill as the race interface's bar does, and the M key fills it and gives a boost item.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "vehicles/PlayerControlSingle.h"

class BoostBarAnimationTest : public engine::Component {
public:
    engine::ObjectRef boostBarFillRectTransform;  // the fill image's object
    float startWidth = 0.0f;
    glm::vec2 startPosition{0.0f};

    void onFrame() override;
    PlayerControlSingle* TestCar() const { return vehicleBaseControl.get(); }

private:
    engine::Task Animate();

    engine::ComponentRef<PlayerControlSingle> vehicleBaseControl;
    bool animating_ = false;
};
