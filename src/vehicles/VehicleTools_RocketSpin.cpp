// The rocket-hit spin every handler runs just before it applies its force and torque.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

bool VehicleTools::CheckForRocketHitSpin(glm::vec3& totalForce, glm::vec3& totalTorque,
                                         VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody,
                                         const VehicleInput& /*input*/, float downforce, bool addDrag) {
    auto& s = physicsState;
    const int64_t now = DrivingTime::Now();
    const glm::vec3 forward = DrivingMath::Forward(rigidbody);
    if (s.hasToStartRocketSpin) {
        s.timeOfStartRocketSpin = now;
        s.hasToStartRocketSpin = false;
        // A second hit restarts the spin but the car still turns back to where it was heading first.
        if (!s.isRocketSpinning) s.forward_beforeRocketHit = forward;
        s.isRocketSpinning = true;
    }
    const float m = rigidbody.mass();
    const float Iy = rigidbody.inertiaTensor().y;
    const float omega = s.angularVelocity_local.y;
    const auto brake = [&] {
        if (addDrag)
            totalForce = -DrivingMath::DirectionOrZero(rigidbody.velocity()) * 0.85f * m *
                         (DrivingMath::Gravity() + 0.1f * downforce);
    };

    if (DrivingTime::Within(now, s.timeOfStartRocketSpin, 1500)) {
        brake();
        totalTorque = s.up_local * Iy * (-140.0f - 6.0f * omega);
        s.isRocketSpinning = true;
        return true;
    }
    if (!s.isRocketSpinning) return false;

    // Recovery: keep turning the same way until the heading is back within about 13.5 degrees.
    const float h = std::clamp(
        DrivingMath::Theta(DrivingMath::Flat(s.forward_beforeRocketHit), DrivingMath::Flat(forward), DrivingMath::kWorldUp) *
            0.0111f,
        -2.0f, 2.0f);
    if (std::fabs(h) < 0.15f || DrivingTime::Past(now, s.timeOfStartRocketSpin, 6000)) {
        s.isRocketSpinning = false;
        return false;
    }
    brake();
    totalTorque = s.up_local * Iy * (-60.0f * std::fabs(h) - 6.0f * omega);
    return true;
}
