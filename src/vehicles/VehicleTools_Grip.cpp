// The grip terms of a grounded car: the drive curve that bends the velocity toward the heading,
// the sideways-slide damper and the down-force.
#include <algorithm>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

glm::vec3 VehicleTools::Get_Force_DriveCurve(const engine::RigidBody& rigidbody, const VehiclePhysicsState& physicsState) {
    const auto& s = physicsState;
    const float m = rigidbody.mass();
    const glm::vec3 v = rigidbody.velocity();
    glm::vec3 F = (s.forward_global_MinusDriftAngle * s.velocity_local_MinusDriftAngle.z - v) * m *
                  s.velocity_TotalMagnitude;
    // Grip returns from 15 % to full within 400 ms after a landing.
    const int64_t now = DrivingTime::Now();
    if (DrivingTime::Within(now, s.timeOfRegainingWheelGroundContact, 400)) {
        const float k = std::clamp(DrivingTime::TimeScale() *
                                       static_cast<float>(s.timeOfRegainingWheelGroundContact + *DrivingTime::W(400) - now) /
                                       400.0f,
                                   0.0f, 1.0f);
        F *= 1.0f - 0.85f * k;
    }
    return DrivingMath::CapLength(F, 500.0f * m);
}

glm::vec3 VehicleTools::Get_Force_PreventSidewaysSlidingBug(const VehiclePhysicsState& physicsState,
                                                            const engine::RigidBody& rigidbody) {
    const auto& s = physicsState;
    const float m = rigidbody.mass();
    const int64_t now = DrivingTime::Now();
    glm::vec3 F(0.0f);
    // Off for a while after a wall hit, so the bounce can carry the car off the wall.
    if (DrivingTime::Past(now, s.wallCollisionDirect_TimeStart, s.collisionRecoveryTime)) {
        const glm::vec3 side = DrivingMath::TurnAboutUp(s.forward_global_MinusDriftAngle, 1.5707964f);
        const float b = s.drifting ? 10.0f : 30.0f;
        F = side * m * (s.biasForSlidingBugPreventionFromWallBounce - s.velocity_local_MinusDriftAngle.x) * b;
    }
    // Off for 1.5 s after a landing, back to full after 3 s.
    if (DrivingTime::Within(now, s.timeOfRegainingWheelGroundContact, 3000)) {
        F *= std::clamp(DrivingTime::TimeScale() *
                            static_cast<float>(now - s.timeOfRegainingWheelGroundContact - *DrivingTime::W(1500)) / 1500.0f,
                        0.0f, 1.0f);
    }
    return DrivingMath::CapLength(F, 1000.0f * m);
}

glm::vec3 VehicleTools::Get_Force_AntiLiftOff(const VehiclePhysicsState& physicsState,
                                              const engine::RigidBody& rigidbody) {
    const auto& s = physicsState;
    const bool wall = s.hasWallCollisionAlmost || s.hasWallCollisionDirect;
    const bool steep = s.isTerrainTooSteepToAccelerate;
    const glm::vec3 n = steep ? DrivingMath::kWorldUp : s.up_local;
    const float k = steep ? (wall ? 2.0f : 1.0f) : (wall ? 15.0f : 10.0f);
    return -n * rigidbody.mass() * s.velocity_TotalMagnitude * k;
}
