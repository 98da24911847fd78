// Trigger and contact events: once per pair and edge, to both sides, safe against handlers
// that destroy things, filtered by the collision matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::EventProbe;
using testsupport::PhysicsFixture;

// Each test builds a small scene through the shared physics fixture, advances it with steps() and
// then checks what came of it. Most of them hang an EventProbe on one or both sides of a pair
// before stepping and compare the enter, exit, begin and end counts it gathered. The last two drop
// the probes and look at where stacked and sliding boxes end up. One step is 0.02 s, so steps(100)
// covers 2 s; drop heights and step counts are matched to each other, and changing one means
// working out the other again.
class CollisionEventsTest : public PhysicsFixture {
protected:
    // Adds only a collider and no rigid body, so the sensor stays put and the other side of the
    // pair has to bring the body. The size is the full extent: {4, 1, 4} at y = 5 covers y from
    // 4.5 to 5.5.
    engine::SceneObject& sensor(const glm::vec3& position, const glm::vec3& size) {
        auto& o = engine().createObject("Sensor");
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>(size).setTrigger(true);
        return o;
    }
};

TEST_F(CollisionEventsTest, BodyFallingThroughATriggerEntersAndLeavesOnce) {
    auto& gate = sensor({0, 5, 0}, {4, 1, 4});
    auto& gateProbe = gate.addComponent<EventProbe>();
    auto& body = box("Crate", {0, 10, 0}, glm::vec3(0.5f));
    auto& bodyProbe = body.object().addComponent<EventProbe>();
    // In 2 s of free fall the crate drops close to 20 m with no floor to stop it, so it is far
    // below the gate's lower face at 4.5 m and both edges of the pair have happened.
    steps(100);  // falls from 10 m past 5 m
    EXPECT_LT(body.position().y, 0.0f);
    EXPECT_EQ(gateProbe.enters, 1);
    EXPECT_EQ(gateProbe.exits, 1);
    EXPECT_EQ(bodyProbe.enters, 1);
    EXPECT_EQ(bodyProbe.exits, 1);
    // The probe is handed the other side's collider, not its object or body, so the comparison is
    // with the component.
    EXPECT_EQ(gateProbe.lastOther, body.object().getComponent<engine::BoxCollider>());
    EXPECT_EQ(bodyProbe.begins + gateProbe.begins, 0) << "triggers make no contacts";
}

TEST_F(CollisionEventsTest, BodyRestingInATriggerDoesNotEnterAgain) {
    auto& water = sensor({0, 0, 0}, {10, 10, 10});
    auto& probe = water.addComponent<EventProbe>();
    auto& body = box("Car", {0, 0, 0});
    body.setUseGravity(false);  // sleeps soon: the pair must stay known while it does
    // The 6 s leave ample time to fall asleep. A pair dropped for a sleeping body would show up
    // here as an exit, and one found anew as a second enter.
    steps(300);
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 0);
}

// A capsule counts as inside a trigger box where the true shapes meet: a turned box beside a turned
// capsule, side on, end on and at the box's corner, and a capsule as the trigger around a box.
TEST_F(CollisionEventsTest, CapsuleAndTriggerBoxTouchWhereTheShapesMeet) {
    // The box (4 x 2 x 4 m) is turned 45 degrees about y; the capsule (radius 0.5 m, 3 m long)
    // lies along its face (turned 135), points at it (45) or at its corner (90).
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 face = glm::normalize(glm::vec3(1, 0, 1));  // the turned box's +z face, 2 m out
    struct Case {
        const char* what;
        glm::vec3 offset;    // of the capsule's centre from the box's
        float capsuleTurn;   // degrees about y
        bool boxIsTrigger;   // else the capsule is the trigger and the box the body
        bool touches;
    };
    // Side on, the shapes meet at 2 m of box plus 0.5 m of radius, 2.5 m in all: 2.55 misses by 5
    // cm and 2.495 overlaps by 5 mm. End on, half the capsule's length counts, so the limit is 2 +
    // 1.5 = 3.5 m. The corner lies 2.83 m out along x and the tip reaches back 1.5 m from the
    // centre, which at 2.83 + 1.4 puts it 10 cm inside. In the 5 cm misses the axis-aligned bounds
    // still overlap, so a test of bounds alone would fail them.
    const Case cases[] = {
        {"side on, 5 cm off", face * 2.55f, 135.0f, true, false},
        {"side on, 5 mm in", face * 2.495f, 135.0f, true, true},
        {"side on, 30 cm in", face * 2.2f, 135.0f, true, true},
        {"end on, 5 cm off", face * 3.55f, 45.0f, true, false},
        {"end on, 5 mm in", face * 3.495f, 45.0f, true, true},
        {"the core inside the box", face * 0.5f, 135.0f, true, true},
        {"10 cm into the turned box's corner", {2.0f * std::sqrt(2.0f) + 1.4f, 0, 0}, 90.0f, true, true},
        {"a trigger capsule 5 cm off a box", face * 2.55f, 135.0f, false, false},
        {"a trigger capsule 5 mm into a box", face * 2.495f, 135.0f, false, true},
    };
    std::vector<EventProbe*> probes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        // All cases share one world and are stepped together. The 30 m between centres keeps a rod
        // from reaching the next case's block.
        const glm::vec3 centre(30.0f * static_cast<float>(i), 0.0f, 0.0f);
        auto& block = engine().createObject("Block");
        block.transform().setPosition(centre);
        block.transform().setRotation(glm::angleAxis(glm::radians(45.0f), up));
        block.addComponent<engine::BoxCollider>(glm::vec3(4.0f, 2.0f, 4.0f)).setTrigger(k.boxIsTrigger);

        auto& rod = engine().createObject("Rod");
        rod.transform().setPosition(centre + k.offset);
        rod.transform().setRotation(glm::angleAxis(glm::radians(k.capsuleTurn), up));
        // Direction 2 lays the capsule along its local z axis, which the turn about y then swings:
        // 45 degrees points it along the face normal, 135 lays it parallel to the face. The
        // negation makes exactly one of the two colliders the trigger.
        rod.addComponent<engine::CapsuleCollider>(0.5f, 3.0f, 2).setTrigger(!k.boxIsTrigger);
        // The probe sits on the rod in either role, because trigger events go to both sides.
        probes.push_back(&rod.addComponent<EventProbe>());
        // The side that is not the trigger gets the body. Without gravity it keeps its offset
        // while stepping, which the 5 mm margins depend on.
        engine::SceneObject& moving = k.boxIsTrigger ? rod : block;
        moving.addComponent<engine::RigidBody>().setUseGravity(false);
    }
    steps(3);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(probes[i]->enters, cases[i].touches ? 1 : 0) << cases[i].what;
}

// The car has no collider of its own, so anything its probe counts must have come up from the
// bumper, whose collider belongs to the body on the parent.
TEST_F(CollisionEventsTest, ColliderBelowABodyReportsToItsObjectAndTheBodysObject) {
    sensor({0, 0, 0}, {2, 2, 2}).addComponent<EventProbe>();
    auto& car = engine().createObject("Car");
    car.transform().setPosition({0, 0, 0});
    auto& carProbe = car.addComponent<EventProbe>();
    auto& body = car.addComponent<engine::RigidBody>();
    body.setUseGravity(false);
    auto& part = engine().createObject("Bumper", &car);
    part.transform().setLocalPosition({0, 0, 0.5f});
    // The sphere is added after the body already exists on the parent, so it has to find that body
    // by looking up the hierarchy.
    part.addComponent<engine::SphereCollider>(0.5f);
    auto& partProbe = part.addComponent<EventProbe>();
    steps(2);
    EXPECT_EQ(partProbe.enters, 1);
    EXPECT_EQ(carProbe.enters, 1);
}

TEST_F(CollisionEventsTest, HandlerThatDestroysTheOtherObjectIsSafe) {
    auto& pad = sensor({0, 0.5f, 0}, {2, 1, 2});
    auto& probe = pad.addComponent<EventProbe>();
    // Destroys the rocket while the enter event is still being delivered, before the rocket's own
    // probe has necessarily been told.
    probe.onEnter = [](engine::Collider& other) { other.object().destroy(); };
    ground(0.0f);
    auto& body = box("Rocket", {0, 3, 0}, glm::vec3(0.5f));
    auto& bodyProbe = body.object().addComponent<EventProbe>();
    // Taken before stepping, because the body reference no longer points to a live object once the
    // handler has run. The ref can still be asked afterwards and gives null.
    const auto rocket = body.object().ref();
    steps(60);
    EXPECT_EQ(rocket.get(), nullptr);
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 1) << "the pair ends when the collider leaves the world";
    (void)bodyProbe;
    // The pad and the ground are bare colliders, so the rocket's was the only body and the count
    // must fall to zero.
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(CollisionEventsTest, HandlerThatSwitchesTheTriggerOffEndsThePairAtOnce) {
    auto& pad = sensor({0, 0, 0}, {2, 2, 2});
    auto& probe = pad.addComponent<EventProbe>();
    auto* trigger = pad.getComponent<engine::BoxCollider>();
    // Switches off the very collider whose event is being delivered. The other side must still get
    // both its enter and a matching exit, though nothing has moved apart.
    probe.onEnter = [trigger](engine::Collider&) { trigger->setEnabled(false); };
    // The car starts inside the pad, so the pair is found without any movement.
    auto& body = box("Car", {0, 0, 0});
    body.setUseGravity(false);
    auto& bodyProbe = body.object().addComponent<EventProbe>();
    steps(5);
    EXPECT_EQ(bodyProbe.enters, 1);
    EXPECT_EQ(bodyProbe.exits, 1);
    EXPECT_EQ(probe.enters, 1);
}

TEST_F(CollisionEventsTest, ContactBeginsOnLandingAndEndsOnLiftOff) {
    auto& floor = ground(0.0f);
    auto& floorProbe = floor.addComponent<EventProbe>();
    auto& body = box("Crate", {0, 2, 0});
    // Keeps the crate simulated for the whole time it rests, so a single begin shows that the
    // contact is carried from step to step and not reported anew.
    body.setSleepingAllowed(false);
    auto& probe = body.object().addComponent<EventProbe>();
    // The 1.5 m drop takes a little over half a second; the rest of the 2 s is spent lying on the
    // floor.
    steps(100);
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(floorProbe.begins, 1);
    EXPECT_EQ(probe.ends, 0);
    // Stops the test here if the list is empty, since the loop below would otherwise pass without
    // checking anything.
    ASSERT_FALSE(probe.lastBegin.contacts.empty());
    EXPECT_EQ(probe.lastBegin.collider, floor.getComponent<engine::BoxCollider>());
    // The ground has a collider but no rigid body, so the crate is given null here, while the
    // floor's side receives the crate's body. Handlers have to allow for the null.
    EXPECT_EQ(probe.lastBegin.rigidBody, nullptr);
    for (const auto& c : probe.lastBegin.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the ground toward the crate";
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    }
    // The velocity is the other side's minus the receiver's own: 0 - (-5.4) gives about +5.4 m/s
    // after a fall of 1.5 m.
    EXPECT_GT(probe.lastBegin.relativeVelocity.y, 1.0f) << "the ground comes at the falling crate";
    for (const auto& c : floorProbe.lastBegin.contacts) EXPECT_NEAR(c.normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorProbe.lastBegin.rigidBody, &body);

    // Lifts the crate clear in one jump, so the very next step must end the contact for both
    // sides.
    body.teleport({0, 10, 0}, glm::quat(1, 0, 0, 0));
    steps(1);
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(floorProbe.ends, 1);
}

TEST_F(CollisionEventsTest, LayersThatDoNotCollidePassThroughWithoutEvents) {
    engine::Layers::define(23, "TestGhost");
    engine::CollisionMatrix::setCollides(23, 0, false);
    auto& floor = ground(0.0f);
    auto& floorProbe = floor.addComponent<EventProbe>();
    auto& body = box("Ghost", {0, 2, 0});
    // The layer changes after the collider was made, so the filter has to use the object's current
    // layer and not one remembered from creation.
    body.object().setLayer(23);
    // One second of free fall takes the ghost from 2 m to roughly -3 m, well past the limit of -1
    // m if nothing holds it.
    steps(50);
    EXPECT_LT(body.position().y, -1.0f);
    EXPECT_EQ(floorProbe.begins, 0);
    // Switching off the pair 23 and 0 must leave layer 23 colliding with itself.
    EXPECT_TRUE(engine::CollisionMatrix::collides(23, 23));
}

TEST_F(CollisionEventsTest, StackOfBoxesSettles) {
    ground(0.0f);
    engine::RigidBody* boxes[4];
    // Leaves a 5 cm gap under each box. Box 0 starts at 0.55 and box 1 at 1.60, so the gaps add up
    // and box 3 drops 20 cm, from 3.70 to its resting height of 3.5.
    for (int i = 0; i < 4; ++i) boxes[i] = &box("Box" + std::to_string(i), {0.0f, 0.55f + 1.05f * i, 0.0f});
    steps(250);  // 5 s
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(boxes[i]->position().y, 0.5f + i, 0.03f) << "box " << i;
        EXPECT_NEAR(boxes[i]->position().x, 0.0f, 0.02f);
        EXPECT_LT(glm::length(boxes[i]->velocity()), 0.05f);
    }
}

struct SlideCase {
    float friction;
    float minDistance, maxDistance;  // metres slid in 2 s from 5 m/s
};

TEST_F(CollisionEventsTest, FrictionDecidesHowFarABoxSlides) {
    // Without friction the box covers 5 m/s times 2 s = 10 m. With friction 1 it stops after v² /
    // (2g) = 25 / 19.6, about 1.3 m, in roughly half a second.
    const SlideCase cases[] = {{0.0f, 9.5f, 10.5f}, {1.0f, 0.9f, 1.6f}};
    float z = 0.0f;
    for (const auto& c : cases) {
        auto& floor = ground(0.0f, {200, 1, 2});
        // Each case gets its own strip, 2 m wide and 10 m further along z, so the earlier slider
        // cannot interfere. The floor is 1 m thick, and a centre at -0.5 puts its top at y = 0.
        floor.transform().setPosition({0, -0.5f, z});
        // Floor and box get the same friction, so an average, minimum or maximum of the two gives
        // that same value.
        floor.getComponent<engine::BoxCollider>()->setMaterial({c.friction, 0.0f});
        auto& body = box("Slider", {0.0f, 0.5f, z});
        body.object().getComponent<engine::BoxCollider>()->setMaterial({c.friction, 0.0f});
        body.setAngularDrag(0.0f);
        body.setVelocity({5.0f, 0.0f, 0.0f});
        steps(100);
        EXPECT_GT(body.position().x, c.minDistance) << "friction " << c.friction;
        EXPECT_LT(body.position().x, c.maxDistance) << "friction " << c.friction;
        // Only the rough case has to have come to rest; the frictionless box is still moving at
        // the end.
        if (c.friction > 0.5f) {
            EXPECT_LT(std::abs(body.velocity().x), 0.05f);
        }
        z += 10.0f;
    }
}

}  // namespace
