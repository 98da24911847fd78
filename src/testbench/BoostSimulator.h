// Test component: a boost fill the B key starts and stops draining and the M key refills.
#pragma once

#include "engine/core/Component.h"

class BoostSimulator : public engine::Component {
public:
    float boostConsumptionFactor = 0.005f;  // fill per second

    float BoostLevel() const { return boostLevel; }
    bool Boosting() const { return boosting; }
    void onFrame() override;

private:
    engine::Task Drain();

    float boostLevel = 1.0f;
    bool boosting = false;
    engine::TaskHandle boostSimulationTask{};
};
