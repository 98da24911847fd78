// Wall contact as the side probes see it: a spring and friction along the wall, and extra yaw
// while steering away from it.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleInput.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

namespace {

using Sides = VehicleCollisionTools::SideContacts;

// How far a wall reaches into one probe's 1 m ray: 1 at the probe, 0 at 25 cm, -1 without a hit.
float penetration(bool hit, const engine::RaycastHit& info) {
    return hit ? std::clamp(0.5f - 2.0f * info.distance, -1.0f, 1.0f) : -1.0f;
}

struct Penetrations {
    float fl, rl, fr, rr;  // p
    float flPlus, rlPlus, frPlus, rrPlus;  // p clamped to [0, 1]

    explicit Penetrations(const Sides& c)
        : fl(penetration(c.hitFL, c.hitInfoFL)), rl(penetration(c.hitRL, c.hitInfoRL)),
          fr(penetration(c.hitFR, c.hitInfoFR)), rr(penetration(c.hitRR, c.hitInfoRR)),
          flPlus(std::clamp(fl, 0.0f, 1.0f)), rlPlus(std::clamp(rl, 0.0f, 1.0f)), frPlus(std::clamp(fr, 0.0f, 1.0f)),
          rrPlus(std::clamp(rr, 0.0f, 1.0f)) {}
    // The depth along one side, eased from its front probe toward its rear one by g.
    float left(float g) const { return flPlus + (rlPlus - flPlus) * g; }
    float right(float g) const { return frPlus + (rrPlus - frPlus) * g; }
};

// The spring weakens with speed to 40 % at v' >= 50 m/s.
float speedWeakening(float vPrime) { return 1.0f - 0.6f * std::clamp(0.02f * vPrime, 0.0f, 1.0f); }

}  // namespace

glm::vec3 VehicleTools::Get_Force_PushingMeFromWallAndWallFriction(const Sides& sideContacts, const VehicleInput& /*input*/,
                                                                   VehiclePhysicsState& physicsState,
                                                                   const engine::RigidBody& rigidbody,
                                                                   const Specification&) {
    auto& s = physicsState;
    const int64_t now = DrivingTime::Now();
    const bool left = sideContacts.hitFL || sideContacts.hitRL;
    const bool right = sideContacts.hitFR || sideContacts.hitRR;
    const Penetrations p(sideContacts);
    const float g = DrivingTime::E(0.3f);
    const float vPrime = s.velocity_local_MinusDriftAngle.z;
    const float weakening = speedWeakening(vPrime);

    if ((left || right) && !s.hasWallCollisionAlmost) {
        s.hasWallCollisionAlmost = true;
        s.wallCollisionAlmost_TimeStart = now;
        s.speedFromWall = 0.0f;
        s.wallCollisionAlmost_TimeEnd = -1;
    } else if (!left && !right && s.hasWallCollisionAlmost) {
        s.hasWallCollisionAlmost = false;
        s.wallCollisionAlmost_TimeStart = -1;
        s.wallCollisionAlmost_TimeEnd = now;
    }
    if (!left && !right) return glm::vec3(0.0f);

    const float m = rigidbody.mass();
    const glm::vec3 n = DrivingMath::DirectionOrZero(glm::cross(rigidbody.velocity(), s.up_local));
    const float r = left ? std::max(p.fl, p.rl) : std::max(p.fr, p.rr);
    if (r <= 0.0f) {
        s.speedFromWall = 0.0f;
        s.biasForSlidingBugPreventionFromWallBounce = 0.0f;
        return glm::vec3(0.0f);
    }
    glm::vec3 F(0.0f);
    // The spring waits for 300 ms of continuous almost-contact, pushes away from the wall on
    // either side (n points to the car's left, so a left wall pushes along -n) and weakens with
    // speed alike on both sides; the bounce bias below points the same way.
    if (DrivingTime::Past(now, s.wallCollisionAlmost_TimeStart, 300)) {
        s.speedFromWall += DrivingTime::DeltaTime() * s.accelerationFromWall / m;
        const float depth = left ? p.left(g) : p.right(g);
        s.accelerationFromWall = weakening * (depth * m * 90.0f - 12.0f * m * s.speedFromWall);
        s.biasForSlidingBugPreventionFromWallBounce = left ? s.speedFromWall : -s.speedFromWall;
        F = (left ? -n : n) * s.accelerationFromWall;
    }
    const float frictionTarget = m * (vPrime < 10.0f ? -5.0f : -8.0f) * 0.1f * vPrime * std::clamp(4.0f * r, 0.0f, 1.0f);
    s.currentFrictionWall += (frictionTarget - s.currentFrictionWall) * DrivingTime::E(0.25f);
    return F + s.forward_global_MinusDriftAngle * s.currentFrictionWall;
}

glm::vec3 VehicleTools::Get_Torque_PushingMeFromWall(const Sides& sideContacts, const VehicleInput& input,
                                                     VehiclePhysicsState& physicsState,
                                                     const engine::RigidBody& rigidbody) {
    auto& s = physicsState;
    if (DrivingTime::Within(DrivingTime::Now(), s.wallCollisionAlmost_TimeStart, 300)) return glm::vec3(0.0f);
    const Penetrations p(sideContacts);
    const float g = DrivingTime::E(0.3f);
    const float vPrime = s.velocity_local_MinusDriftAngle.z;
    const float Iy = rigidbody.inertiaTensor().y;
    const float turn = input.turn;
    float t = 0.0f;
    if ((sideContacts.hitFL || sideContacts.hitRL) && std::max(p.fl, p.rl) > 0.0f && turn > 0.0f)
        t = p.left(g) * Iy * vPrime * 1.2f;  // steering right, away from a left wall
    if ((sideContacts.hitFR || sideContacts.hitRR) && std::max(p.fr, p.rr) > 0.0f)
        t = turn < 0.0f ? p.right(g) * vPrime * Iy * -1.2f : 0.0f;
    return s.up_local * t * speedWeakening(vPrime);
}
