// The benchmark bench: puts the fastest car of the vehicle table on the flat ground for the
// player's keys (hold W to drive flat out, then S to brake) and times it every physics step.
// 200 km/h is past every car of the table, so only the 0-100 km/h stage is reached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VehicleBaseControl;

namespace testbench {

class BenchmarkingDriver : public engine::Component {
public:
    void onStart() override;
    void onFixedStep() override;

private:
    engine::ComponentRef<VehicleBaseControl> car_;
};

}  // namespace testbench
