// A gear and engine-speed model for a future engine sound: shift speeds spread over the gears
// by a growing factor, the gear for a speed, and a normalised engine speed (0..1) that climbs
// through each gear, holds when coasting and changes no faster than its two rates.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VehicleBaseControl;

class EngineShiftSimulator : public engine::Component {
public:
    int totalGears = 5;
    float multiplicatorGear = 1.05f;
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;
    float _lastSpeedAtAccelleration = 0.0f;  // m/s
    float _lastSpeed = 0.0f;                 // m/s
    float _lastRpm = 0.0f;                   // normalised engine speed
    int _lastGear = 1;
    float alphaHigh = 2.0f;  // most the engine speed may rise per second
    float alphaLow = 5.0f;   // most it may fall per second
    float accelerationHighLowThreshold = 10.0f;
    std::vector<float> gearShiftingSpeedsMax = {12, 25, 40, 55, 70};  // m/s per gear
    std::vector<float> gearShiftingSpeedsMin = {9, 20, 35, 50, 70};

    // Shift speeds of gears 1..totalGears for the car's top speed (empty without a car).
    std::vector<float> CalculateGearShiftingSpeeds() const;
    float CalculateShiftingSpeedForGear(int gear, float vMax, float multiplicator) const;
    // With the car's forward speed and throttle over the frame time.
    float CalculateNormalizedRpm(float currentSpeed, float maxSpeed);
    // The same with the car's state given (forward speed m/s, throttle -1..1, seconds).
    float CalculateNormalizedRpm(float currentSpeed, float forwardSpeed, float throttle, float deltaTime);
    // Gears from 1; at or past the last shift speed the last gear.
    int CalculateCurrentGear(float currentSpeed, float deltaV) const;

    // Keeps gear and engine speed current for the inspector while a car is known.
    void onFrame() override;
};
