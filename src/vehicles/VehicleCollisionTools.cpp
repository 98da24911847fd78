// The car's probes: ray casts from fixed points of the body frame against the track's layers.
#include "vehicles/VehicleCollisionTools.h"

#include <cmath>
#include <string>

#include "core/GameLayers.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/VehicleParams.h"

namespace {

using Contacts = VehicleCollisionTools::GroundContacts;
using Surface = VehicleCollisionTools::DrivingSurface;

// Each mask holds a single layer: wheel and roof probes see only driveable ground, side probes
// only walls, and the two vertical casts the surface and the unavoidable off-road regions.
constexpr uint32_t kGroundMask = engine::Layers::bit(GameLayers::kDriveableGround);
constexpr uint32_t kWallMask = engine::Layers::bit(GameLayers::kWallPhysical);
constexpr uint32_t kSurfaceMask = engine::Layers::bit(GameLayers::kAsphalt);
constexpr uint32_t kOffroadMask = engine::Layers::bit(GameLayers::kUnavoidableOffroadRegion);

// The body frame as the probes need it: points and directions into the world.
struct BodyFrame {
    glm::vec3 position;
    glm::quat rotation;

    // Copies the pose, so all probes of one call start from the same position and rotation.
    explicit BodyFrame(const engine::RigidBody& body) : position(body.position()), rotation(body.rotation()) {}
    glm::vec3 point(const glm::vec3& local) const { return position + rotation * local; }
    glm::vec3 direction(const glm::vec3& local) const {
        const glm::vec3 d = rotation * local;
        const float length = glm::length(d);
        // A vector too short to have a direction becomes zero instead of being divided by almost
        // nothing.
        return length < 1e-5f ? glm::vec3(0.0f) : d / length;
    }
};

// The four probe points FL, FR, RL, RR at the height of the wheel probes.
struct ProbePoints {
    glm::vec3 fl, fr, rl, rr;
};

// Points lie half the width to each side: a width of 1.6 puts them at x = -0.8 and 0.8. The front
// and rear z values are used with their own signs, and y is the caller's choice.
ProbePoints wheelProbePoints(const BodyFrame& frame, const ParamsGroundCheck& p, float y) {
    const float half = p.width * 0.5f;
    return {frame.point({-half, y, p.zPosGroundCheckFront}), frame.point({half, y, p.zPosGroundCheckFront}),
            frame.point({-half, y, p.zPosGroundCheckRear}), frame.point({half, y, p.zPosGroundCheckRear})};
}

bool cast(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t mask) {
    return engine::Physics::raycastHitsAny(origin, direction, length, mask);
}

// Leaves completeContact and anyContact to the caller, because wheels and roof define a complete
// contact differently.
void fillSingles(Contacts& c, bool fl, bool fr, bool rl, bool rr) {
    c.entireFrontContact = fl && fr;
    c.entireRearContact = rl && rr;
    c.frontLeftContact = fl;
    c.frontRightContact = fr;
    c.rearLeftContact = rl;
    c.rearRightContact = rr;
}

// The match is exact, and a tag not listed here counts as asphalt.
Surface surfaceOfTag(const std::string& tag) {
    if (tag == "GroundType_Sand_Shallow_Hills") return Surface::Sand_Shallow_Hills;
    if (tag == "GroundType_Sand_Shallow_Desert") return Surface::Sand_Shallow_Desert;
    if (tag == "GroundType_Sand_Deep") return Surface::Sand_Deep;
    if (tag == "GroundType_Grass") return Surface::Grass;
    return Surface::Asphalt;
}

// The fallback for when the downward cast meets no surface: the map decides what lies beside the
// road. A car without a race gets MaximumOffroad, as does any map other than Hills and Desert.
Surface surfaceOfTrack(const RaceParticipant* participant) {
    if (!participant || !participant->currentRace) return Surface::MaximumOffroad;
    switch (participant->currentRace->mapName) {
        case AvailableMaps::Hills: return Surface::Grass;
        case AvailableMaps::Desert: return Surface::Sand_Deep;
        default: return Surface::MaximumOffroad;
    }
}

}  // namespace

// Casts along the body's own down axis, not the world's, so the probes tilt with the car on slopes
// and point skyward when it lies on its roof.
VehicleCollisionTools::GroundContacts VehicleCollisionTools::IsWheelsOnGround(const engine::RigidBody& rigidBody,
                                                                              float speed, const ParamsGroundCheck& p,
                                                                              bool /*displayRayCast*/) {
    const BodyFrame frame(rigidBody);
    const ProbePoints at = wheelProbePoints(frame, p, p.yPosGroundCheck);
    const glm::vec3 down = frame.direction({0.0f, -1.0f, 0.0f});
    const bool fl = cast(at.fl, down, p.lengthGroundCheckFront, kGroundMask);
    const bool fr = cast(at.fr, down, p.lengthGroundCheckFront, kGroundMask);
    const bool rl = cast(at.rl, down, p.lengthGroundCheckRear, kGroundMask);
    const bool rr = cast(at.rr, down, p.lengthGroundCheckRear, kGroundMask);
    Contacts c;
    fillSingles(c, fl, fr, rl, rr);
    // Slow cars need one whole axle, fast ones both; fabs makes reversing count the same. With FL,
    // FR and RL down, contact is complete at speed 5 but not at 15. With only FL and RR down it is
    // complete at neither, though anyContact is true.
    c.completeContact = std::fabs(speed) < 10.0f ? (c.entireFrontContact || c.entireRearContact)
                                                 : (c.entireFrontContact && c.entireRearContact);
    c.anyContact = fl || fr || rl || rr;
    return c;
}

// Starts from the same points as the wheel probes, but casts up and outward, so it reports ground
// only when the car is tipped far enough for a corner ray to reach it.
VehicleCollisionTools::GroundContacts VehicleCollisionTools::IsRoofOnGround(const engine::RigidBody& rigidBody,
                                                                            float /*speed*/, const ParamsGroundCheck& p,
                                                                            bool /*displayRayCast*/) {
    const BodyFrame frame(rigidBody);
    const ProbePoints at = wheelProbePoints(frame, p, p.yPosGroundCheck);
    // (+-1, 3, +-1) / sqrt(11): up and out over each corner.
    const float side = 0.30151135f, up = 0.904534f;
    const float length = p.lengthGroundCheckRoof;
    const bool fl = cast(at.fl, frame.direction({-side, up, side}), length, kGroundMask);
    const bool fr = cast(at.fr, frame.direction({side, up, side}), length, kGroundMask);
    const bool rl = cast(at.rl, frame.direction({-side, up, -side}), length, kGroundMask);
    const bool rr = cast(at.rr, frame.direction({side, up, -side}), length, kGroundMask);
    Contacts c;
    fillSingles(c, fl, fr, rl, rr);
    // One ray is enough for a complete roof contact, unlike the wheels, and the speed plays no
    // part.
    c.completeContact = c.anyContact = fl || fr || rl || rr;
    return c;
}

// Probes at the height of the body's origin. The front rays slant forward and the rear ones
// backward by about 11 degrees, and each reaches 0.98 m sideways beyond the half width.
VehicleCollisionTools::SideContacts VehicleCollisionTools::DetectSideWallCollisions(const engine::RigidBody& rigidBody,
                                                                                   const ParamsGroundCheck& p) {
    const BodyFrame frame(rigidBody);
    const ProbePoints at = wheelProbePoints(frame, p, 0.0f);
    constexpr float kLength_m = 1.0f;
    // normalise(+-1, 0, +-0.2)
    const float across = 0.98058068f, along = 0.19611614f;
    SideContacts s;
    s.hitInfoFL = engine::Physics::raycast(at.fl, frame.direction({-across, 0.0f, along}), kLength_m, kWallMask);
    s.hitInfoRL = engine::Physics::raycast(at.rl, frame.direction({-across, 0.0f, -along}), kLength_m, kWallMask);
    s.hitInfoFR = engine::Physics::raycast(at.fr, frame.direction({across, 0.0f, along}), kLength_m, kWallMask);
    s.hitInfoRR = engine::Physics::raycast(at.rr, frame.direction({across, 0.0f, -along}), kLength_m, kWallMask);
    // The flags repeat the hit field of each result, so callers can test for a wall without
    // opening the hit details.
    s.hitFL = s.hitInfoFL.hit;
    s.hitRL = s.hitInfoRL.hit;
    s.hitFR = s.hitInfoFR.hit;
    s.hitRR = s.hitInfoRR.hit;
    return s;
}

// Returns the kind of ground and, separately, whether an unavoidable off-road region lies on the
// same vertical line; either can be found without the other.
std::pair<VehicleCollisionTools::DrivingSurface, bool> VehicleCollisionTools::CheckDrivingSurface(
    const engine::RigidBody& rigidBody, const RaceParticipant* raceParticipant) {
    // Starts 20 m above the body and casts along the world's down axis, so the car's tilt does not
    // matter and ground level with the body is still met. With a length of 1000 m it reaches 980 m
    // below the body.
    const glm::vec3 origin = rigidBody.position() + glm::vec3(0.0f, 20.0f, 0.0f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    constexpr float kLength_m = 1000.0f;
    const engine::RaycastHit surface = engine::Physics::raycast(origin, down, kLength_m, kSurfaceMask);
    const Surface kind = surface.hit ? surfaceOfTag(surface.tag()) : surfaceOfTrack(raceParticipant);
    return {kind, cast(origin, down, kLength_m, kOffroadMask)};
}
