// The drift: its start and end rules, the aimed drift angle and the spring that turns the body
// against its path by the drift angle.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleInput.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

namespace {
// Zero counts as positive, which is harmless here because callers multiply the sign by a magnitude
// that is then zero.
float signOf(float x) { return x < 0.0f ? -1.0f : 1.0f; }
}  // namespace

// Moves the drift between three cases: start, hold and end. The adjusted input matters only while
// holding; starting relies on the raw turn.
void VehicleTools::Get_DriftState(float adjustedTurnInput, VehiclePhysicsState& physicsState, const VehicleInput& input,
                                  const Specification& specs) {
    auto& s = physicsState;
    const int64_t now = DrivingTime::Now();
    const float turn = input.turn;
    const float vPrime = s.velocity_local_MinusDriftAngle.z;
    const float maxDrift = specs.maxDriftAngle_DEG;
    if (input.drifting && !s.drifting) {
        // A start needs some steering, a speed above 10 and a pause since the last wall contact,
        // longer after a direct hit than after a near one.
        const bool starts = std::fabs(turn) > 0.04f && vPrime > 10.0f &&
                            DrivingTime::Past(now, s.wallCollisionDirect_TimeEnd, 500) &&
                            DrivingTime::Past(now, s.wallCollisionAlmost_TimeEnd, 250);
        if (!starts) return;
        s.drift_InputTurnAtStart = turn;
        s.drifting = true;
        // The body turns against the steering sign: a turn of 0.5 with a maximum of 40 degrees
        // aims at -20.
        s.dirft_angleDesired_DEG = -signOf(turn) * maxDrift * std::fabs(turn);
        s.drift_timeStart = now;
        s.drift_timeEnd = -1;
        // Seeded well above the 0.04 end threshold, so a drift begun with light steering is not
        // cancelled at once.
        s.drift_MeanTurnInputMagnitude = 0.25f;
        s.drift_phi_Current = s.drift_phi_Dot_Current = s.drift_phi_DotDot_Current = 0.0f;
    } else if (input.drifting && s.drifting) {
        const float blend = std::clamp(0.9f * DrivingTime::TimeScale(), 0.0f, 1.0f);
        // The sign comes from the raw turn, the size from the blend: at time scale 1, raw 0.5 and
        // adjusted 0.3 give 0.32.
        const float target = -signOf(turn) * maxDrift * std::fabs(turn + (adjustedTurnInput - turn) * blend);
        s.dirft_angleDesired_DEG += (target - s.dirft_angleDesired_DEG) * DrivingTime::E(0.3f);
        s.drift_MeanTurnInputMagnitude += (std::fabs(turn) - s.drift_MeanTurnInputMagnitude) * DrivingTime::E(0.2f);
        // The end speed of 4 lies below the start speed of 10, so a drift does not flicker on and
        // off around one value.
        if (vPrime < 4.0f || s.hasWallCollisionDirect || s.hasWallCollisionAlmost ||
            s.drift_MeanTurnInputMagnitude < 0.04f)
            EndDrifting(s, 0.0f);
    } else if (s.drifting) {
        EndDrifting(s, 0.0f);  // button released
    }
}

// The scale decides how much of the spring's motion survives: 0 resets it to rest, 1 would keep
// it. The end stamp opens the 1500 ms window that the engine force checks.
void VehicleTools::EndDrifting(VehiclePhysicsState& physicsState, float scaleDownDriftingDynamics) {
    auto& s = physicsState;
    s.drifting = false;
    s.dirft_angleDesired_DEG = 0.0f;
    s.drift_timeStart = -1;
    s.drift_timeEnd = DrivingTime::Now();
    s.drift_phi_Current *= scaleDownDriftingDynamics;
    s.drift_phi_Dot_Current *= scaleDownDriftingDynamics;
    s.drift_phi_DotDot_Current *= scaleDownDriftingDynamics;
}

glm::vec3 VehicleTools::Get_Torque_Drifting(VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody) {
    auto& s = physicsState;
    const float stiffness = s.drifting ? 12.0f : 19.0f;
    // Damped spring in radians: from rest, a target of -20 degrees gives about -0.349 x 12 = -4.2
    // rad/s^2.
    float phiDotDot = (s.dirft_angleDesired_DEG * DrivingMath::kDegToRad - s.drift_phi_Current) * stiffness -
                      5.0f * s.drift_phi_Dot_Current;
    const float dt = DrivingTime::DeltaTime() * DrivingTime::TimeScale();
    // The rate is updated before the angle, and with the unclamped acceleration; only the torque
    // and the stored acceleration are limited to 1.9.
    s.drift_phi_Dot_Current += dt * phiDotDot;
    s.drift_phi_Current += dt * s.drift_phi_Dot_Current;
    phiDotDot = std::clamp(phiDotDot, -1.9f, 1.9f);
    s.drift_phi_DotDot_Current = phiDotDot;
    return s.up_local * (phiDotDot * rigidbody.inertiaTensor().y);
}
