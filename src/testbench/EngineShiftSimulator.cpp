/*
 * Models gear and normalised engine speed from a car's road speed. Each frame onFrame finds the
 * car if need be and passes its speed to CalculateNormalizedRpm, which picks a gear, works out the
 * engine speed within it and limits how fast that changes. The last values under throttle are kept
 * between calls, since both the rate limit and coasting build on them.
 */
#include "testbench/EngineShiftSimulator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "testbench/AudioFineTuneHelper.h"
#include "vehicles/VehicleBaseControl.h"

// Each gear's share grows by the factor. With 3 gears, factor 2 and vMax 70 the shares are 1, 2
// and 4 of 7, giving 10, 30 and 70; the last gear ends at vMax.
float EngineShiftSimulator::CalculateShiftingSpeedForGear(int gear, float vMax, float multiplicator) const {
    float upTo = 0.0f, all = 0.0f;
    for (int i = 0; i < totalGears; ++i) {
        const float term = std::pow(multiplicator, static_cast<float>(i));
        all += term;
        if (i < gear) upTo += term;
    }
    return all > 0.0f ? vMax * upTo / all : 0.0f;
}

std::vector<float> EngineShiftSimulator::CalculateGearShiftingSpeeds() const {
    std::vector<float> speeds;
    const VehicleBaseControl* car = vehicleBaseControl.get();
    if (car == nullptr) return speeds;
    for (int g = 1; g <= totalGears; ++g)
        speeds.push_back(CalculateShiftingSpeedForGear(g, car->specsOriginal.maxSpeedForward, multiplicatorGear));
    return speeds;
}

// With the default limits, 15 m/s is past 12 and below 25, so the gear is 2.
int EngineShiftSimulator::CalculateCurrentGear(float currentSpeed, float) const {
    const int gears = static_cast<int>(gearShiftingSpeedsMax.size());
    for (int g = 0; g < gears; ++g) {
        if (gearShiftingSpeedsMax[static_cast<size_t>(g)] > currentSpeed) return g + 1;
        if (g < static_cast<int>(gearShiftingSpeedsMin.size()) && gearShiftingSpeedsMin[static_cast<size_t>(g)] > currentSpeed)
            return g + 1;
    }
    return gears > 0 ? gears : 1;
}

float EngineShiftSimulator::CalculateNormalizedRpm(float currentSpeed, float) {
    const VehicleBaseControl* car = vehicleBaseControl.get();
    if (car == nullptr) return 0.0f;
    return CalculateNormalizedRpm(currentSpeed, car->physicsState.velocity_local.z, car->input.acceleration_Raw,
                                  engine().time().deltaTime());
}

float EngineShiftSimulator::CalculateNormalizedRpm(float speed, float forwardSpeed, float throttle, float dt) {
    const auto& maxima = gearShiftingSpeedsMax;
    if (maxima.empty()) return 0.0f;
    // Written as negations so that a NaN counts as coasting.
    if (!(forwardSpeed > 1.0f) || !(throttle > 0.0f)) {
        // Coasting: the engine speed follows the road speed from the last value under throttle.
        if (speed < 1.0f) return 0.0f;
        // Scales in proportion: 0.8 reached at 30 m/s becomes 0.4 when coasting at 15 m/s.
        const float v = _lastSpeedAtAccelleration > 0.0f ? _lastRpm * speed / _lastSpeedAtAccelleration : 0.0f;
        if (v < 0.4f && speed > 0.4f * maxima.front()) return 0.4f;
        _lastSpeed = speed;
        return v;
    }
    const int gear = CalculateCurrentGear(speed, 0.0f);
    float value;
    if (speed >= maxima.back()) {
        value = 1.0f;  // past the last shift speed: the engine is at its top
    } else if (gear == 1) {
        value = speed / maxima.front();
    } else {
        // In gear 2, between 12 and 25, a speed of 18.5 m/s gives 0.4 + 0.6 * 0.5 = 0.7.
        const float low = maxima[static_cast<size_t>(gear - 2)], high = maxima[static_cast<size_t>(gear - 1)];
        value = high > low ? 0.4f + 0.6f * (speed - low) / (high - low) : 1.0f;
    }
    // With the default rates and a frame of 0.02 s the value may rise by 0.04 or fall by 0.1.
    if (value - _lastRpm > alphaHigh * dt) value = _lastRpm + alphaHigh * dt;
    if (_lastRpm - value > alphaLow * dt) value = _lastRpm - alphaLow * dt;
    _lastSpeedAtAccelleration = speed;
    _lastSpeed = speed;
    _lastRpm = value;
    _lastGear = gear;
    return value;
}

void EngineShiftSimulator::onFrame() {
    if (vehicleBaseControl.get() == nullptr) {
        engine::SceneObject* car = engine().find(AudioFineTuneHelper::kTestCarName);
        if (car == nullptr) return;
        vehicleBaseControl = engine::ComponentRef<VehicleBaseControl>(car->getComponentInChildren<VehicleBaseControl>());
        if (vehicleBaseControl.get() == nullptr) return;
    }
    const VehicleBaseControl* car = vehicleBaseControl.get();
    // Called for the state it updates; the returned value is not needed here.
    CalculateNormalizedRpm(std::fabs(car->physicsState.velocity_local.z), car->specsOriginal.maxSpeedForward);
}
