// Steering: the adjusted input, the wheelbase, the turning torque toward the aimed yaw rate and
// the scalar variant of the remote car's simulation.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleParams.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

namespace {
// Steering becomes yaw here in two stages: the raw input is weakened with speed, and a torque
// proportional to the remaining yaw-rate error then drives the car toward the rate its caller aims
// at. That torque reads the drift times from the physics state and leaves its final aim there. The
// scalar variant touches no physics state and takes its speeds as arguments.
constexpr float kOpponentWheelbase_m = 2.4f;
}

float VehicleTools::Get_AdjustedSteeringInput(float turn, float speed, const Specification& specs, bool isAI,
                                              float steeringSpeedFallofFactor) {
    float a;
    if (isAI) {
        a = (specs.steeringStrengthGeneral + 2.0f) * turn *
            (1.0f / (std::fabs(speed) + 1.0f) + 0.01f * specs.steeringStrengthHighSpeed + 0.005f);
    } else {
        // The lower bound of 1 keeps the divisor from vanishing at standstill. With turn 1 and a
        // falloff factor of 1, 20 m/s gives 4.94 / 20 = 0.247, while speeds below 4.94 saturate at
        // the final clamp.
        const double c = std::clamp(static_cast<double>(std::fabs(speed)), 1.0, 200.0);
        a = static_cast<float>(turn * 4.94 / std::pow(c, static_cast<double>(steeringSpeedFallofFactor)));
    }
    return std::clamp(a, -1.0f, 1.0f);
}

float VehicleTools::Get_Wheelbase(const ParamsWheelPositions& p, bool isAI) {
    return isAI ? kOpponentWheelbase_m : std::fabs(p.zFront - p.zRear);
}

glm::vec3 VehicleTools::Get_TorqueTurning(VehiclePhysicsState& physicsState, float curvePhiDot, const glm::vec3& inertia) {
    auto& s = physicsState;
    const int64_t now = DrivingTime::Now();
    float aim = curvePhiDot;
    if (s.drifting) {
        // 10 % more yaw during a drift, ramped in over its first 300 ms.
        if (DrivingTime::Past(now, s.drift_timeStart, 300)) {
            aim *= 1.1f;
        } else {
            // At least 1 ms, so the division holds when the scaled window rounds down to 0.
            // Halfway through the ramp the factor is 1.05.
            const auto w = std::max<int64_t>(*DrivingTime::W(300), 1);
            aim *= 1.0f + 0.1f * std::clamp(static_cast<float>(now - s.drift_timeStart) / static_cast<float>(w), 0.0f, 1.0f);
        }
    } else if (DrivingTime::Within(now, s.drift_timeEnd, 700)) {
        // ... fading out over 700 ms after it.
        const auto w = std::max<int64_t>(*DrivingTime::W(700), 1);
        aim *= 1.0f + 0.1f * std::clamp(static_cast<float>(s.drift_timeEnd + w - now) / static_cast<float>(w), 0.0f, 1.0f);
    }
    s.steeringOmegaAim = aim;
    return s.up_local * inertia.y * (aim - s.angularVelocity_local.y - s.drift_phi_Dot_Current) * 16.667f;
}

float VehicleTools::Get_TorqueTurning_ESS(float steeringValue, float speed, float angularSpeed, const glm::vec3& inertia,
                                          const Specification&) {
    float b = 0.0f;
    if (std::fabs(speed) > 0.1f) {
        b = steeringValue * 1.1f / speed * (0.5f * std::fabs(speed) - engine::Physics::gravity().y) * 1.1f;
        // Dividing by a small speed would demand a huge yaw rate, so at 2 m/s it is held to 2 / 7
        // = 0.29.
        const float limit = std::fabs(speed) / 7.0f;
        b = std::clamp(b, -limit, limit);
    }
    return inertia.y * (b - angularSpeed) * 33.333f * 1.1f;
}
