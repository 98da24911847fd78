/*
 * A one-way chain of stages over the forward speed: a call tests just the exit condition of the
 * current stage, so it moves on by at most one stage. Each transition stores its time, and the
 * logged durations are differences between stored times and now. After SUB_0 nothing more is
 * measured until Reset.
 */
#include "prototypes/Benchmarking.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "vehicles/VehicleBaseControl.h"

namespace {
double seconds(int64_t from, int64_t to) { return static_cast<double>(to - from) / 1000.0; }
}  // namespace

void Benchmarking::BenchmarkVehicle(const VehicleBaseControl& vehicle) {
    BenchmarkSpeed(vehicle.physicsState.velocity_local.z, engine::Clock::Now());
}

void Benchmarking::BenchmarkSpeed(float v, int64_t now) {
    switch (stage) {
    case Stage::NONE:
        // Timing starts above 1 m/s, so time spent standing is not counted.
        if (v > 1.0f) {
            time_0 = now;
            stage = Stage::ACC_0_100;
        }
        break;
    case Stage::ACC_0_100:
        if (v > k100kmh_ms) {
            engine::Log::info("0 - 100 km/h = {} s", seconds(time_0, now));
            time_100 = now;
            stage = Stage::ACC_100_200;
        }
        break;
    case Stage::ACC_100_200:
        if (v > k200kmh_ms) {
            engine::Log::info("0 - 200 km/h = {} s", seconds(time_0, now));
            time_200 = now;
            stage = Stage::PLUS_200;
        }
        break;
    case Stage::PLUS_200:
        // Braking time counts from falling back under 200 km/h, not from the first touch of the
        // brakes.
        if (v < k200kmh_ms) {
            time_200_BRAKE = now;
            stage = Stage::DEC_200_0;
        }
        break;
    case Stage::DEC_200_0:
        if (v < 0.0f) {
            engine::Log::info("200 - 0 km/h = {} s", seconds(time_200_BRAKE, now));
            time_0_BRAKE = now;
            stage = Stage::SUB_0;
        }
        break;
    case Stage::SUB_0:
        break;
    }
}

void Benchmarking::Reset() {
    stage = Stage::NONE;
    time_0 = time_100 = time_200 = time_200_BRAKE = time_0_BRAKE = 0;
}
