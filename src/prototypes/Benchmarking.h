// Acceleration and braking times of a car driven flat out and then braked: call BenchmarkVehicle
// once per physics step; it logs 0-100 km/h, 0-200 km/h and 200-0 km/h as the car passes them.
// The stage is shared by every caller, so one car is measured per run.
#pragma once

#include <cstdint>

class VehicleBaseControl;

class Benchmarking {
public:
    enum class Stage { NONE = 0, ACC_0_100 = 1, ACC_100_200 = 2, PLUS_200 = 3, DEC_200_0 = 4, SUB_0 = 5 };

    static constexpr float k100kmh_ms = 27.777779f;
    static constexpr float k200kmh_ms = 55.555557f;

    static void BenchmarkVehicle(const VehicleBaseControl& vehicle);
    // The same on a forward speed (m/s) at a time (Clock ms).
    static void BenchmarkSpeed(float forwardSpeed, int64_t now);
    static void Reset();

    static inline Stage stage = Stage::NONE;
    static inline int64_t time_0 = 0, time_100 = 0, time_200 = 0, time_200_BRAKE = 0, time_0_BRAKE = 0;  // Clock ms
};
