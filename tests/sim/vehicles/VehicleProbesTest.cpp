// The car's probes against boxes on the game's layers: wheel contact rules by speed, roof and side
// probes, and the surface under the car by tag, by track and in off-road regions.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "sim/vehicles/DrivingSupport.h"
#include "vehicles/VehicleCollisionTools.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;

// Places static slabs on chosen layers, holds a car body still at an exact pose and calls the
// VehicleCollisionTools queries on it directly. Since heldBody() switches off gravity and driving,
// the answers depend on geometry, layer, tag and the speed passed in, not on how a car happens to
// settle. probes() supplies one fixed probe layout, and the slab positions in the tests are chosen
// around its numbers. The last test goes the other way and lets a driven car's own step call the
// surface check and store the result.
class VehicleProbes : public drivingtest::DrivingFixture {
protected:
    // A body of the fixture car held in place (no gravity, no driving model) at a pose.
    engine::RigidBody& heldBody(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        // The first frame runs the car's set-up with the driving model already off. The pose is
        // then written again because that frame may have moved the body, and the second frame runs
        // with it held there.
        auto& c = car<PlayerControlSingle>("test_car", position, rotation);
        c.mode = Vehicle::Mode::SWIMMING;
        engine().runFrame();
        c.rigidbody->setKinematic(true);
        c.rigidbody->setPosition(position);
        c.rigidbody->setRotation(rotation);
        engine().runFrame();
        return *c.rigidbody;
    }
    // A width of 1.5 puts the probes at x = -0.75 and 0.75. Starting 0.5 m above the body's
    // origin, a wheel probe of 0.7 m reaches 0.2 m below it, enough for a body held 0.05 m above
    // the ground.
    ParamsGroundCheck probes() const {
        ParamsGroundCheck p;
        p.width = 1.5f;
        p.zPosGroundCheckFront = 1.3f;
        p.zPosGroundCheckRear = -1.3f;
        p.yPosGroundCheck = 0.5f;
        p.lengthGroundCheckFront = 0.7f;
        p.lengthGroundCheckRear = 0.7f;
        p.lengthGroundCheckRoof = 2.2f;
        return p;
    }
};

TEST_F(VehicleProbes, RearPairAloneCountsAsCompleteContactOnlyBelowTenMetresPerSecond) {
    // Ground under the rear half only: it ends at z = 0, between the probe pairs.
    slab(GameLayers::kDriveableGround, "GroundType_Asphalt", {20.0f, 1.0f, 10.0f}, 0.0f, {0.0f, 0.0f, -5.0f});
    auto& body = heldBody({0.0f, 0.05f, 0.0f});
    struct Case {
        float speed;
        bool complete;
    };
    // The limit applies to the size of the speed and excludes 10 itself: -9.9 still counts as
    // complete, 10.0 and -12.0 do not. The flags for single wheels and pairs must stay the same at
    // every speed.
    for (const Case c : {Case{0.0f, true}, Case{9.9f, true}, Case{-9.9f, true}, Case{10.0f, false}, Case{25.0f, false},
                         Case{-12.0f, false}}) {
        SCOPED_TRACE(c.speed);
        const auto contacts = VehicleCollisionTools::IsWheelsOnGround(body, c.speed, probes(), false);
        EXPECT_EQ(contacts.completeContact, c.complete);
        EXPECT_TRUE(contacts.anyContact);
        EXPECT_TRUE(contacts.entireRearContact);
        EXPECT_FALSE(contacts.entireFrontContact);
        EXPECT_TRUE(contacts.rearLeftContact && contacts.rearRightContact);
        EXPECT_FALSE(contacts.frontLeftContact || contacts.frontRightContact);
    }
}

TEST_F(VehicleProbes, WheelsSeeOnlyDrivableGroundAndRoofProbesSeeItWhenUpsideDown) {
    slab(GameLayers::kAsphalt, "GroundType_Asphalt");  // the surface copy is not ground for the wheels
    auto& body = heldBody({0.0f, 0.05f, 0.0f});
    EXPECT_FALSE(VehicleCollisionTools::IsWheelsOnGround(body, 0.0f, probes(), false).anyContact);
    slab(GameLayers::kDriveableGround, "GroundType_Asphalt");
    // One frame passes with the new slab in the scene before it is probed.
    engine().runFrame();
    // At 20 m/s the rear pair is no longer enough, so complete contact here proves that the front
    // probes hit too.
    const auto upright = VehicleCollisionTools::IsWheelsOnGround(body, 20.0f, probes(), false);
    EXPECT_TRUE(upright.completeContact);
    EXPECT_FALSE(VehicleCollisionTools::IsRoofOnGround(body, 0.0f, probes(), false).anyContact);

    // Upside down at a height of 1.2 the probes start at 0.7, well within the roof length of 2.2,
    // while the wheel probes point at the sky. The 5 m offset keeps this car clear of the first.
    auto& flipped = heldBody({5.0f, 1.2f, 0.0f}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    const auto roof = VehicleCollisionTools::IsRoofOnGround(flipped, 0.0f, probes(), false);
    EXPECT_TRUE(roof.completeContact && roof.anyContact && roof.entireFrontContact && roof.entireRearContact);
    EXPECT_FALSE(VehicleCollisionTools::IsWheelsOnGround(flipped, 0.0f, probes(), false).anyContact);
}

TEST_F(VehicleProbes, SideProbesSeeAWallOnTheirSideWithItsDistance) {
    slab(GameLayers::kWallPhysical, "Untagged", {1.0f, 3.0f, 20.0f}, 3.0f, {-1.75f, 0.0f, 0.0f});  // face at x = -1.25
    slab(GameLayers::kDriveableGround, "Untagged", {1.0f, 3.0f, 20.0f}, 3.0f, {1.75f, 0.0f, 0.0f});  // not a wall
    // The two slabs mirror each other, with faces at x = -1.25 and 1.25, so the layer alone
    // explains why the left side hits and the right does not.
    auto& body = heldBody({0.0f, 0.5f, 0.0f});
    const auto sides = VehicleCollisionTools::DetectSideWallCollisions(body, probes());
    // The cosine of atan(0.2) is about 0.9806, which makes the expected front left distance 0.5 /
    // 0.9806, or about 0.51 m.
    EXPECT_TRUE(sides.hitFL);
    EXPECT_TRUE(sides.hitRL);
    EXPECT_FALSE(sides.hitFR);
    EXPECT_FALSE(sides.hitRR);
    // 0.5 m across from the probe at x = -0.75, along a ray tilted by atan(0.2).
    EXPECT_NEAR(sides.hitInfoFL.distance, 0.5f / 0.98058068f, 0.01f);
}

TEST_F(VehicleProbes, SurfaceFollowsTheTagOfTheAsphaltLayerBelow) {
    struct Case {
        const char* tag;
        Surface surface;
    };
    // The last two rows pin the fallback: a surface that is hit but has no known tag counts as
    // asphalt, unlike finding no surface at all.
    const Case cases[] = {{"GroundType_Asphalt", Surface::Asphalt},
                          {"GroundType_Sand_Shallow_Hills", Surface::Sand_Shallow_Hills},
                          {"GroundType_Sand_Shallow_Desert", Surface::Sand_Shallow_Desert},
                          {"GroundType_Sand_Deep", Surface::Sand_Deep},
                          {"GroundType_Grass", Surface::Grass},
                          {"Untagged", Surface::Asphalt},
                          {"GroundType_Snow", Surface::Asphalt}};
    // Patches are 8 m wide and 20 m apart, which leaves 12 m between neighbours, so a ray cannot
    // meet the patch of another case.
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each surface patch far below its car, so the ray from 20 m above has to travel.
        slab(GameLayers::kAsphalt, c.tag, {8.0f, 1.0f, 8.0f}, -50.0f, {x, 0.0f, 0.0f});
        // A decoy much closer to the car: if the check read this layer, every row would come back
        // as grass.
        slab(GameLayers::kDriveableGround, "GroundType_Grass", {8.0f, 1.0f, 8.0f}, 0.0f, {x, 0.0f, 0.0f});
        auto& body = heldBody({x, 0.05f, 0.0f});
        const auto [surface, offroad] = VehicleCollisionTools::CheckDrivingSurface(body, nullptr);
        EXPECT_EQ(surface, c.surface);
        EXPECT_FALSE(offroad);
        x += 20.0f;
    }
}

TEST_F(VehicleProbes, WithoutASurfaceColliderTheTrackDecides) {
    auto& body = heldBody({0.0f, 0.05f, 0.0f});
    EXPECT_EQ(VehicleCollisionTools::CheckDrivingSurface(body, nullptr).first, Surface::MaximumOffroad);
    struct Case {
        AvailableMaps map;
        Surface surface;
    };
    for (const Case c : {Case{AvailableMaps::Hills, Surface::Grass}, Case{AvailableMaps::Desert, Surface::Sand_Deep},
                         Case{AvailableMaps::Map_004, Surface::MaximumOffroad},
                         Case{AvailableMaps::NOT_SELECTED, Surface::MaximumOffroad}}) {
        SCOPED_TRACE(static_cast<int>(c.map));
        drivingtest::BareRace race(c.map);
        auto participant = RaceParticipant::GenerateNew(RaceParticipant::Purpose::NONE, 1);
        // The participant points at a race on the stack. It is declared after the race and so
        // destroyed before it.
        participant->currentRace = &race;
        EXPECT_EQ(VehicleCollisionTools::CheckDrivingSurface(body, participant.get()).first, c.surface);
    }
    // A participant without a race gives the same answer as no participant.
    auto raceless = RaceParticipant::GenerateNew(RaceParticipant::Purpose::NONE, 2);
    EXPECT_EQ(VehicleCollisionTools::CheckDrivingSurface(body, raceless.get()).first, Surface::MaximumOffroad);
}

TEST_F(VehicleProbes, UnavoidableOffroadRegionsAreSeenBesideTheSurface) {
    slab(GameLayers::kAsphalt, "GroundType_Grass", {8.0f, 1.0f, 8.0f}, 0.0f);
    slab(GameLayers::kUnavoidableOffroadRegion, "Untagged", {8.0f, 4.0f, 8.0f}, 3.0f);
    // The region slab spans heights from -1 to 3 and so encloses this car, while the other stands
    // 30 m away, clear of both slabs.
    auto& inside = heldBody({0.0f, 0.05f, 0.0f});
    auto& outside = heldBody({30.0f, 0.05f, 0.0f});
    // Surface and region are found separately: the region neither hides the grass nor counts as a
    // surface itself.
    EXPECT_EQ(VehicleCollisionTools::CheckDrivingSurface(inside, nullptr), std::make_pair(Surface::Grass, true));
    EXPECT_EQ(VehicleCollisionTools::CheckDrivingSurface(outside, nullptr), std::make_pair(Surface::MaximumOffroad, false));
}

TEST_F(VehicleProbes, TheStepStoresTheSurfaceOnItsCadence) {
    slab(GameLayers::kDriveableGround, "GroundType_Asphalt");
    slab(GameLayers::kAsphalt, "GroundType_Sand_Deep");
    auto& car = racingCar(Vehicle::Mode::STANDING, {0.0f, 0.02f, 0.0f});
    // With steps of 0.02 s this is ten steps, and any eight in a row contain one with that count.
    run(0.2);  // at least one step with a count of 1 modulo 8
    // The wheels stand on ground tagged asphalt, so deep sand can only have come from the surface
    // layer.
    EXPECT_EQ(car.physicsState.currentDrivingSurface, Surface::Sand_Deep);
    EXPECT_TRUE(car.physicsState.wheelContacts.completeContact);
}

}  // namespace
