// Engine thrust, braking and drag along the heading, with the drift drag and the scalar variant
// of the remote car's simulation.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleInput.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

namespace {

// Eased input approaches -1 but never reaches it exactly; within this much it counts as full
// reverse, so the reverse limit holds for human input too.
constexpr float kFullReverseInput = -0.99f;

// ms of game time since the raw input last changed (t of the thrust ramp).
float rampTime_ms(int64_t t0_ms) {
    // Subtracts as integers first, since converting large stamps to float would lose milliseconds.
    return static_cast<float>(DrivingTime::Now() - t0_ms) * DrivingTime::TimeScale();
}

}  // namespace

// The raw input only decides whether the car coasts; the smoothed input picks the direction and
// scales the force. After a switch from throttle to reverse, the car therefore keeps its forward
// branch until the smoothed value drops below zero. The limit checks at the end replace the
// branch's force instead of adding to it.
VehicleTools::ForceResult VehicleTools::Get_Force_Just_EngineAndDrag(float raw, float smoothed, int64_t t0_ms,
                                                                     float speed, const Specification& specs) {
    const float m = specs.mass;
    const float A = specs.maxAccelerationForceForward, B = specs.maxAccelerationForceBackward;
    const float K = specs.maxBrakingForce, Vf = specs.maxSpeedForward, Vb = specs.maxSpeedBackward;
    const float t = rampTime_ms(t0_ms);
    ForceResult r;
    if (raw == 0.0f) {
        // At 1000 kg and 20 m/s this is -2400 N; the displayed acceleration stays zero.
        r.force = -0.12f * m * speed;  // coasting
    } else if (smoothed >= 0.0f) {
        // Thrust falls with speed to about 6 % of A at Vf and crosses zero near 1.06 Vf. The time
        // ramp climbs from half to full in about 167 ms. A car at exactly zero speed takes the 1.4
        // K branch until it rolls forward.
        const float g = speed > 0.0f ? std::clamp(0.99f * A * (1.0f - 0.94f * speed / Vf), -0.2f * A, A) *
                                           std::clamp(0.5f + 0.003f * t, 0.5f, 1.0f)
                                     : 1.4f * K;  // throttle while rolling backward brakes first
        r.displayedAcceleration = g / m;
        r.force = g * smoothed;
    } else {
        // Speed is negative here, so at -Vb a tenth of B remains; the ramp rises from 0.3 to 1 in
        // about 467 ms.
        const float g = speed < 0.0f ? std::clamp(-B * (1.0f + 0.9f * speed / Vb), -B, 0.4f * B) *
                                           std::clamp(0.3f + 0.0015f * t, 0.3f, 1.0f)
                                     : -1.4f * K;  // braking forward motion
        r.displayedAcceleration = g / m;
        r.force = std::fabs(smoothed) * g;
    }
    // Pulls back in proportion to the excess: 1000 kg at 55 with a limit of 50 gives -5000 N.
    if (speed > Vf) {
        r.force = -m * (speed - Vf);
        r.displayedAcceleration = 0.0f;
    }
    // The result is positive, pushing forward against the reverse motion: 1000 kg at -12 with Vb
    // 10 gives 1200 N.
    if (smoothed <= kFullReverseInput && speed < -Vb) {
        r.force = 0.6f * m * (-speed - Vb);
        r.displayedAcceleration = 0.0f;
    }
    return r;
}

glm::vec3 VehicleTools::Get_Force_EngineWithDragAndDriftDrag(const VehicleInput& input, float downforce,
                                                             const engine::RigidBody& rigidbody,
                                                             VehiclePhysicsState& physicsState,
                                                             const Specification& specs) {
    auto& s = physicsState;
    const ForceResult engineForce =
        Get_Force_Just_EngineAndDrag(input.acceleration_Raw, input.acceleration_Smoothed,
                                     input.timeOfLastRawAccelerationChange, s.velocity_local_MinusDriftAngle.z, specs);
    float f = engineForce.force;
    float shown = engineForce.displayedAcceleration;
    const float m = rigidbody.mass();
    // The drift angle (rad) over the largest drift angle (deg), as tuned.
    const float p = std::fabs(s.drift_phi_Current / specs.maxDriftAngle_DEG);
    // The down-force enters as an extra acceleration, a tenth of its value added to gravity.
    const float weight = m * (DrivingMath::Gravity() + 0.1f * downforce);
    if (s.drifting) {
        // Because p mixes units it stays small: 0.35 rad over 40 is about 0.009. Thrust is nearly
        // kept, while the drag is about 0.52 times the weight.
        f = f * std::clamp(1.0f - p, 0.0f, 1.0f) - std::min(p + 0.2f, 1.0f) * weight * 2.5f;
    } else if (DrivingTime::Within(DrivingTime::Now(), s.drift_timeEnd, 1500)) {
        // Without the fixed 0.2 share, this drag vanishes as the drift angle returns to zero.
        f = f * std::clamp(1.0f - p, 0.0f, 1.0f) - std::min(p, 1.0f) * weight * 4.7f;
    }
    // Runs after the drift terms, so steep ground cancels their drag and any braking as well as
    // the thrust.
    if (s.isTerrainTooSteepToAccelerate) f = shown = 0.0f;
    s.set_acceleration_displayed(shown);
    return s.forward_global_MinusDriftAngle * f;
}

float VehicleTools::Get_Force_EngineAndDrag_CrashSliding(float speed, const Specification& specs,
                                                         const VehiclePhysicsState& physicsState) {
    const bool asphalt = physicsState.currentDrivingSurface == VehicleCollisionTools::DrivingSurface::Asphalt;
    // The minus sign opposes travel either way: 1000 kg at 10 m/s gives -6000 N on asphalt and
    // -12000 N elsewhere.
    return -speed * specs.mass * (asphalt ? 0.6f : 1.2f);
}

// Treats the raw input as three exact states, 0, 1 and -1; a value in between yields no force, not
// even drag.
float VehicleTools::Get_Force_EngineAndDrag_ESS(float raw, float /*smoothed*/, int64_t t0_ms, float speed,
                                                const Specification& specs) {
    const float A = specs.maxAccelerationForceForward, B = specs.maxAccelerationForceBackward;
    const float K = specs.maxBrakingForce, Vf = specs.maxSpeedForward, Vb = specs.maxSpeedBackward;
    const float t = rampTime_ms(t0_ms);
    if (raw == 0.0f) return -0.1f * specs.mass * speed;
    // Thrust reaches zero at Vf, and the floor of -0.2 A is met at 1.2 Vf. Standing still counts
    // as rolling backward and gets 0.8 K.
    if (raw == 1.0f)
        return speed > 0.0f ? std::clamp(A * (1.0f - speed / Vf), -0.2f * A, A) * std::clamp(0.5f + 0.003f * t, 0.5f, 1.0f)
                            : 0.8f * K;
    // Zero speed falls on the braking side, so reversing starts with the full -K before the ramped
    // branch takes over.
    if (raw == -1.0f)
        return speed >= 0.0f ? -K
                             : std::clamp(-B * (speed / Vb + 1.0f), -B, 0.4f * B) * std::clamp(0.3f + 0.0015f * t, 0.3f, 1.0f);
    return 0.0f;
}

float VehicleTools::EstimateBrakingDistance(float decelerationForce, float mass, float startVelocity, float aimVelocity) {
    // The force must be negative when slowing down for a positive distance: -8000 N, 1000 kg, 20
    // to 0 m/s gives -408 / -16 = 25.5 m, including the 2 % margin. A zero force divides by zero.
    return (aimVelocity * aimVelocity - startVelocity * startVelocity) * 1.02f / (2.0f * decelerationForce / mass);
}
