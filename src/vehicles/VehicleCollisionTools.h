// What the car's probes report: ground, roof and side contacts and the surface under the car.
#pragma once

#include <utility>

#include "engine/physics/RaycastHit.h"

class RaceParticipant;
struct ParamsGroundCheck;
namespace engine {
class RigidBody;
}

class VehicleCollisionTools {
public:
    struct GroundContacts {
        bool completeContact = false;
        bool anyContact = false;
        bool entireFrontContact = false;
        bool entireRearContact = false;
        bool frontLeftContact = false;
        bool frontRightContact = false;
        bool rearLeftContact = false;
        bool rearRightContact = false;
    };

    struct GroundContacts2 {
        bool completeContact = false;
        bool anyContact = false;
        bool entireFrontContact = false;
        bool entireRearContact = false;
        bool frontLeftContact = false;
        bool frontRightContact = false;
        bool rearLeftContact = false;
        bool rearRightContact = false;
        float frontLeftContactLength = 0.0f;
        float frontRightContactLength = 0.0f;
        float rearLeftContactLength = 0.0f;
        float rearRightContactLength = 0.0f;
    };

    struct SideContacts {
        bool hitFL = false;
        bool hitRL = false;
        bool hitFR = false;
        bool hitRR = false;
        engine::RaycastHit hitInfoFL;
        engine::RaycastHit hitInfoRL;
        engine::RaycastHit hitInfoFR;
        engine::RaycastHit hitInfoRR;
    };

    enum class DrivingSurface { Asphalt = 0, Sand_Shallow_Hills = 1, Sand_Shallow_Desert = 2, Sand_Deep = 3, Grass = 4,
                                MaximumOffroad = 5 };

    // Four short rays body-down on "DriveableGround" from the wheel probe points. Below 10 m/s
    // one grounded axle counts as complete contact, above it both must be.
    static GroundContacts IsWheelsOnGround(const engine::RigidBody& rigidBody, float speed,
                                           const ParamsGroundCheck& paramsGroundCheck, bool displayRayCast);
    // Four rays up and outward over the corners: any hit means the car lies on its roof or side.
    // The speed is not read.
    static GroundContacts IsRoofOnGround(const engine::RigidBody& rigidBody, float speed,
                                         const ParamsGroundCheck& paramsGroundCheck, bool displayRayCast);
    // Four 1 m rays on "WallPhysical" to the sides, slightly forward and backward.
    static SideContacts DetectSideWallCollisions(const engine::RigidBody& rigidBody,
                                                 const ParamsGroundCheck& paramsGroundCheck);
    // The ground type under the car (by the tag of the "Asphalt" layer collider below, else by
    // the track) and whether the car is inside an unavoidable off-road region.
    static std::pair<DrivingSurface, bool> CheckDrivingSurface(const engine::RigidBody& rigidBody,
                                                               const RaceParticipant* raceParticipant);
};
