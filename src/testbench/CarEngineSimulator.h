// A probe of the test car's speed over its current top speed, for tuning engine sounds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VehicleBaseControl;

class CarEngineSimulator : public engine::Component {
public:
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;

    // |velocity| / current top speed; 0 without a car or with a top speed of 0. A speed past the
    // top speed is logged as an error (once until it is back under).
    float getCurrentNormalizedSpeed();

    void onFrame() override;

private:
    bool overspeedLogged_ = false;
};
