// Builds a bare test car where it stands, the first time it runs: the car cage, the test body
// "Vehicles/Bodies/model_001" and four "Vehicles/Wheels/Wheel_001", an opponent control on the layer
// "Enemy" and keyboard input (`ManualInputKI`). The body carries the compact rally car's tuning.
#pragma once

#include "engine/core/Component.h"

class EnemyControlKi;

class VehicleGeneratorKI : public engine::Component {
public:
    static constexpr const char* kBodyTemplate = "Vehicles/Bodies/model_001";
    static constexpr const char* kWheelTemplate = "Vehicles/Wheels/Wheel_001";

    void onStart() override { Generate(); }
    // Builds the car once (later calls give the same car); a scene may call it before the first
    // frame to place or drive the car. Throws VehicleAssemblyError when a template is missing.
    EnemyControlKi* Generate();

private:
    EnemyControlKi* car_ = nullptr;
};

// The second generator of the test scenes; it builds the same car.
class VehicleGeneratorKIV2 : public VehicleGeneratorKI {};
