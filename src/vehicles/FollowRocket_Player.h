// The flying homing rocket on the shooter's phone: climbs away from the shooter's car (launch),
// cruises along the ideal line of the shooter's route option a few metres above the ground and,
// near its target, dives at it (attack). It explodes within 4 m of any opponent of the shooter,
// on a solid collider its trigger touches, or after 6 s of game time; in a Bluetooth race it sends
// its pose every physics step.
#pragma once

#include <cstdint>
#include <vector>

#include "vehicles/FollowRocket_Base.h"

class FollowRocket_Player : public FollowRocket_Base {
public:
    enum Step : int32_t { LAUNCH = 0, CRUISE = 1, ATTACK = 2 };

    float heightOverGround = 0.0f, heightOverGround2 = 0.0f;  // metres
    float roofDistance = 0.0f, roofDistance2 = 0.0f;          // metres
    float verticalSpeed = 0.0f;                                // m/s
    glm::vec3 plannedRocketSpeedVector{0.0f};
    glm::vec3 lastDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 acceleration{0.0f};  // stays zero; sent with the pose
    int32_t msgNr = 0;
    int32_t physicsSeed = 0;
    std::vector<int32_t> possibleVictims;  // participant IDs: every opponent of the shooter
    int32_t step = LAUNCH;
    bool isFirstPhysicsStep = true;
    float maxHeightReached = 0.0f;
    // The ray casts of the last sensing step (4 per sensing), for tests and benchmarks.
    int64_t sensingRounds = 0;

    void Initialise() override;
    void RunFixedUpdate() override;
    // Once: the explosion's look and sound, then the race controller resolves the hit.
    void Explode(Vehicle* victim);
    bool IsPartOfShooter(const engine::SceneObject& object) const { return IsPartOfSender(object); }

    // Ground distance below a point (ray from 50 m above, 150 m down on "DriveableGround"): the
    // hit distance - 50, or 100 without ground. Roof distance above it (from 0.6 m up, 20 m, on
    // "WallPhysical" and "DriveableGround"): the hit distance + 0.6, or 10000 without a roof.
    static float GroundDistance(const glm::vec3& point);
    static float RoofDistance(const glm::vec3& point);

private:
    void Simulate(float dt);
    // The rocket's place on the shooter's line and the target point 0.3 of a segment ahead; the
    // aim's position when the race has no line for the shooter.
    glm::vec3 TargetPointOnIdealLine(const glm::vec3& rocketPosition, const glm::vec3& aimPosition);
    void HitTest();
    void SendPose();
};
