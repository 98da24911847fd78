// A car's set-up when its control starts: tuning copies, colliders, mass and inertia; and the
// respawn, water and speed operations other parts of the game call on it.
#include <gtest/gtest.h>

#include "core/RaceParticipant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/VehicleFixture.h"
#include "vehicles/CollisionDetector.h"
#include "vehicles/PlayerControlSingle.h"

namespace {

// Creates cars from the small test asset, runs one frame so that their set-up happens, then checks
// the result or calls an operation on them. That first frame is the dividing line: mode is set
// before it, while velocities, contacts and other body state are set after it, once the rigid body
// is ready. Several tests call the car or its detector directly and check at once, without another
// frame, so that gravity and the driving model cannot blur the values. The final test follows the
// links between participant, car and detector as each end is destroyed.
class VehicleSetup : public testsupport::VehicleFixture {};

TEST_F(VehicleSetup, StartsWithTuningCollidersAndTheRacingInertia) {
    // The this-> is needed because the local variable named car hides the fixture's method of the
    // same name.
    auto& car = this->car<PlayerControlSingle>("test_car", {0, 1, 0});
    engine().runFrame();
    ASSERT_TRUE(car.IsSetUp());
    EXPECT_FLOAT_EQ(car.specsOriginal.maxSpeedForward, 30.0f);
    // Mass is checked in the tuning copy and on the body, which shows that set-up carried it over.
    EXPECT_FLOAT_EQ(car.specsModified.mass, 1200.0f);
    EXPECT_FLOAT_EQ(car.rigidbody->mass(), 1200.0f);
    EXPECT_EQ(car.cameraOffset, glm::vec2(6.0f, 2.5f));
    const glm::vec3 inertia = car.rigidbody->inertiaTensor();
    EXPECT_NEAR(inertia.x, 1917.69f, 0.01f);
    EXPECT_NEAR(inertia.y, 10299.351f, 0.01f);
    EXPECT_NEAR(inertia.z, 384.85f, 0.01f);
    EXPECT_FLOAT_EQ(car.rigidbody->centerOfMass().y, 0.7f);

    // ASSERT stops the test here on a wrong count, before the lines below index into the list.
    ASSERT_EQ(car.capsuleColliders.size(), 2u);
    EXPECT_EQ(car.capsuleColliders[0]->center(), glm::vec3(0.5f, 0.4f, 0.1f));
    EXPECT_EQ(car.capsuleColliders[1]->center(), glm::vec3(-0.5f, 0.4f, 0.1f));
    EXPECT_FLOAT_EQ(car.capsuleColliders[0]->radius(), 0.4f);
    EXPECT_FLOAT_EQ(car.capsuleColliders[0]->height(), 3.6f);
    ASSERT_EQ(car.boxColliders.size(), 2u);
    EXPECT_EQ(car.boxColliders[1]->center(), glm::vec3(0.0f, 0.8f, 0.0f));
    // The body now sits directly under the container and moves on its own.
    EXPECT_EQ(car.rigidbody->object().parent(), car.container);
    // The detector sits on the separated body, so it needs its own link back to the car.
    EXPECT_EQ(car.rigidbody->object().getComponent<CollisionDetector>()->vehicle.get(), &car);
}

TEST_F(VehicleSetup, ACarWithABrokenAssetIsNeverSteppedAndTheErrorNamesIt) {
    auto& car = this->car<PlayerControlSingle>("no_such_car");
    std::string error;
    // Creating the car does not fail. The missing specification is noticed when set-up runs inside
    // the first frame, so the frame is what has to be guarded.
    try {
        engine().runFrame();  // the fixture's engine rethrows what a hook raised
    } catch (const std::exception& e) {
        error = e.what();
    }
    // If nothing was thrown, error is still empty and this check fails as well.
    EXPECT_NE(error.find("VehicleBaseControl: Vehicle Specification does not exist"), std::string::npos) << error;
    EXPECT_NO_THROW(engine().runFrames(3));  // set-up is not retried, and the car is not stepped
    EXPECT_FALSE(car.IsSetUp());
}

TEST_F(VehicleSetup, RespawnPlacesTheCarAtRestAndKeepsTheMode) {
    ground();
    auto& car = this->car<PlayerControlSingle>("test_car", {0, 0.2f, 0});
    car.mode = Vehicle::Mode::RACING;
    engine().runFrame();
    // Motion and flags are made dirty after set-up, so that the checks below show Respawn()
    // clearing them and not just their starting values.
    car.rigidbody->setVelocity({5, 0, 3});
    car.rigidbody->setAngularVelocity({0, 2, 0});
    car.physicsState.drifting = true;
    car.physicsState.slidingAfterLanding = true;
    const glm::quat facingRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    car.Respawn({10, 2, -4}, facingRight);
    // Exact comparison works because no frame runs after Respawn(); a single step could already
    // add speed from gravity.
    EXPECT_EQ(car.rigidbody->position(), glm::vec3(10, 2, -4));
    EXPECT_EQ(car.rigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(car.rigidbody->angularVelocity(), glm::vec3(0.0f));
    EXPECT_FALSE(car.physicsState.drifting);
    EXPECT_FALSE(car.physicsState.slidingAfterLanding);
    // -1 stands for no drift under way.
    EXPECT_EQ(car.physicsState.drift_timeStart, -1);
    EXPECT_EQ(car.mode, Vehicle::Mode::RACING);
}

TEST_F(VehicleSetup, WaterModeSavesTheModeOnceAndRestoresIt) {
    auto& car = this->car<PlayerControlSingle>("test_car");
    car.mode = Vehicle::Mode::RACING;
    engine().runFrame();
    car.EnableWaterPhysics(-1.5f);
    car.EnableWaterPhysics(-3.0f);  // a second entry keeps what the first saved
    EXPECT_EQ(car.mode, Vehicle::Mode::SWIMMING);
    // Were the mode saved again on the second call, SWIMMING would overwrite RACING and leaving
    // the water would never bring the car back to racing.
    EXPECT_EQ(car.modeBeforeEnteringWater, Vehicle::Mode::RACING);
    // The first water level is kept too: -1.5, not the -3.0 of the second call.
    EXPECT_FLOAT_EQ(car.physicsState.waterLevel, -1.5f);
    EXPECT_FALSE(car.rigidbody->useGravity());
    EXPECT_TRUE(car.physicsState.divingIntoWater);
    car.DisableWaterPhysics();
    EXPECT_EQ(car.mode, Vehicle::Mode::RACING);
    EXPECT_TRUE(car.rigidbody->useGravity());
}

TEST_F(VehicleSetup, SpeedQueriesAreInTheBodyFrame) {
    auto& car = this->car<PlayerControlSingle>("test_car", {0, 5, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine().runFrame();
    car.rigidbody->setUseGravity(false);
    car.rigidbody->setVelocity({8, 0, 0});  // world +x is the car's forward after a 90 degree yaw
    car.rigidbody->setAngularVelocity({0, 0.5f, 0});
    // Read in world axes the z part would be 0 and x would be 8; the body frame swaps them, since
    // the car's nose points along world x.
    EXPECT_NEAR(car.GetLocal_Velocity().z, 8.0f, 1e-4);
    EXPECT_NEAR(car.GetLocal_Velocity().x, 0.0f, 1e-4);
    EXPECT_NEAR(car.GetLocal_Angular_Velocity().y, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(car.GetMaxSpeedForward(), 30.0f);
    // The backward limit is given as a positive size, not as a negative speed.
    EXPECT_FLOAT_EQ(car.GetMaxSpeedBackward(), 10.0f);
}

TEST_F(VehicleSetup, OpponentDrawsDifferWithinOneFrameAndRepeatWithTheSeed) {
    auto& a = this->car<PlayerControlSingle>("test_car");
    auto& b = this->car<PlayerControlSingle>("test_car", {5, 0, 0});
    engine().runFrame();
    Specification base;
    // A base of 100 lets the results read as percentages: a draw has to land from 93 up to, but
    // not including, 102.
    base.maxSpeedForward = 100.0f;
    // Both draws happen in the same frame, so a generator seeded from the time or the frame count
    // would give equal values and fail.
    const float first = a.AssignRandomizedKISpecs(base).maxSpeedForward;
    const float second = b.AssignRandomizedKISpecs(base).maxSpeedForward;
    EXPECT_NE(first, second);
    for (float v : {first, second}) {
        EXPECT_GE(v, 93.0f);
        EXPECT_LT(v, 102.0f);
    }
    // Going back to the starting seed repeats the first draw only if nothing took a random number
    // before it. Anything in set-up that begins to draw from this generator would break the last
    // check.
    engine().random().reseed(engine().options().seed);
    EXPECT_EQ(a.AssignRandomizedKISpecs(base).maxSpeedForward, first);
}

TEST_F(VehicleSetup, WallFlagStaysSetWhileAnyWallPieceIsTouched) {
    auto& car = this->car<PlayerControlSingle>("test_car");
    engine().runFrame();
    auto* detector = car.rigidbody->object().getComponent<CollisionDetector>();
    // Makes a box on the wall layer. The contacts are then handed to the detector by hand, so the
    // boxes' positions do not matter.
    auto wall = [&](const char* name) -> engine::BoxCollider& {
        auto& o = engine().createObject(name);
        o.setLayer(engine::Layers::require("WallPhysical"));
        return o.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    };
    engine::Collision first, second, ground;
    first.collider = &wall("WallA");
    second.collider = &wall("WallB");
    ground.collider = &engine().createObject("Road").addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    detector->onContactBegin(first);
    detector->onContactBegin(second);
    detector->onContactBegin(ground);  // other layers are ignored
    // One piece is left while the other is still touched. A detector that cleared the flag at the
    // first end of contact would fail on the next line.
    detector->onContactEnd(first);
    EXPECT_TRUE(car.physicsState.hasWallCollisionDirect);
    detector->onContactEnd(second);
    EXPECT_FALSE(car.physicsState.hasWallCollisionDirect);
    EXPECT_GT(car.physicsState.wallCollisionDirect_TimeEnd, 0);
    // The start time returns to -1 once the last piece is left, ready for the next contact.
    EXPECT_EQ(car.physicsState.wallCollisionDirect_TimeStart, -1);
}

// Participant and car, and the wall detector and its car, hold each other by checked references:
// whichever goes first, the other side reads null instead of a freed object.
TEST_F(VehicleSetup, ParticipantCarAndDetectorReferencesDoNotOutliveWhatTheyPointAt) {
    auto& car = this->car<PlayerControlSingle>("test_car", {0, 1, 0});
    engine().runFrame();
    auto* detector = car.rigidbody->object().getComponent<CollisionDetector>();
    ASSERT_NE(detector, nullptr);
    auto participant = RaceParticipant::GenerateNew(RaceParticipant::Purpose::PLAYER_SINGLE, 0);
    participant->vehicle = &car;
    car.raceParticipant = participant.get();
    EXPECT_EQ(participant->vehicle.get(), &car);
    // The detector has no participant of its own here; it reaches one through its car.
    EXPECT_EQ(detector->GetRaceParticipant(), participant.get());

    participant.reset();  // the race drops its participants first
    // Destroying the participant clears the car's pointer at once, with no frame in between.
    EXPECT_EQ(car.raceParticipant, nullptr);
    EXPECT_EQ(detector->GetRaceParticipant(), nullptr);

    participant = RaceParticipant::GenerateNew(RaceParticipant::Purpose::PLAYER_SINGLE, 0);
    participant->vehicle = &car;
    car.raceParticipant = participant.get();
    // The body hangs under the container and not under the car, so it outlives the car's object.
    // That keeps the body and its detector valid for the checks below.
    engine::SceneObject& body = car.rigidbody->object();
    car.object().destroy();  // the car goes first; its body is destroyed later
    EXPECT_EQ(participant->vehicle.get(), nullptr) << "a car marked for destruction is no longer reachable";
    // Asking for the speed without a car gives 0 instead of reading through a null reference.
    EXPECT_EQ(participant->Speed(), 0.0f);
    engine().runFrame();
    EXPECT_EQ(participant->vehicle.get(), nullptr);
    EXPECT_EQ(detector->vehicle.get(), nullptr);
    EXPECT_EQ(detector->GetRaceParticipant(), nullptr);
    body.destroy();
    engine().runFrame();
    participant.reset();  // with no car left to tell
}

}  // namespace
