// The checkpoint sensor and the water volume: which colliders they report to the map controller,
// with what, and that a scene without a controller or a water volume without a respawn point
// ignores every car.
#include <gtest/gtest.h>

#include "core/CheckpointSensor.h"
#include "core/TrackElementComponents.h"
#include "core/Water.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "unit/core/TrackTriggerTestSupport.h"

namespace track_test {
namespace {

// Cars are built as a parent object that may hold a car control, with a tagged collider as its
// child, and that collider is handed straight to TriggerEnteredBy, so no physics is needed. The
// sensor or water goes from the collider to its parent, asks the control there for its participant
// and reports it to the map controller. The fake controller records every report, and the tests
// read its lists. Participants are mere addresses to compare and must never be dereferenced.
class TrackTriggers : public testsupport::EngineFixture {
protected:
    FakeMapController& addController() {
        // The object name matters: the elements find a controller by it, and one on an object with
        // another name has to be set by hand.
        return engine().createObject("MapController").addComponent<FakeMapController>();
    }

    // A car object with its control and a "Vehicle"-tagged collider object under it.
    engine::SceneObject& carCollider(RaceParticipant* participant, bool withControl = true) {
        engine::SceneObject& car = engine().createObject("Car");
        if (withControl) car.addComponent<FakeCarControl>(participant);
        engine::SceneObject& collider = engine().createObject("Collider", &car);
        collider.setTag("Vehicle");
        return collider;
    }
};

TEST_F(TrackTriggers, OnlyTaggedCollidersOfCarsWithAParticipantAreReported) {
    FakeMapController& controller = addController();
    CheckpointSensor& sensor = engine().createObject("Checkpoint").addComponent<CheckpointSensor>();
    // A sensor has index -1 until it is given one.
    EXPECT_EQ(sensor.GetIndex(), -1);
    sensor.SetIndex(3);

    engine::SceneObject& untagged = carCollider(standInParticipant(0));
    untagged.setTag("Untagged");
    engine::SceneObject& orphan = engine().createObject("Loose");
    orphan.setTag("Vehicle");

    // Each failing row breaks one link of the chain from collider to participant: the tag, the
    // parent, the control on the parent, or the participant in the control. A row is reported only
    // when the whole chain holds.
    const struct {
        const char* what;
        engine::SceneObject* collider;
        bool reported;
    } cases[] = {
        {"car with participant", &carCollider(standInParticipant(1)), true},
        {"untagged collider", &untagged, false},
        {"tagged collider without a parent", &orphan, false},
        {"parent without a car control", &carCollider(standInParticipant(2), false), false},
        {"car control without a participant", &carCollider(nullptr), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The controller is shared by all rows, so its lists are emptied to make the counts below
        // belong to this row alone.
        controller.checkpoints.clear();
        controller.water.clear();
        engine::SceneObject& waterObject = engine().createObject("Water");
        // Without this child the water would ignore every car, and the rows could not tell which
        // link stopped the report.
        engine().createObject(Water::kRespawnPointName, &waterObject);
        Water& water = waterObject.addComponent<Water>();

        sensor.TriggerEnteredBy(*c.collider);
        water.TriggerEnteredBy(*c.collider);
        // ASSERT rather than EXPECT, since the [0] accesses below need an entry to exist.
        ASSERT_EQ(controller.checkpoints.size(), c.reported ? 1u : 0u);
        ASSERT_EQ(controller.water.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(controller.checkpoints[0].participant, standInParticipant(1));
            EXPECT_EQ(controller.checkpoints[0].index, 3);
            EXPECT_EQ(controller.water[0].participant, standInParticipant(1));
        }
    }
}

TEST_F(TrackTriggers, EveryEntryOfASensorCounts) {
    FakeMapController& controller = addController();
    CheckpointSensor& sensor = engine().createObject("Checkpoint").addComponent<CheckpointSensor>();
    sensor.SetIndex(0);
    engine::SceneObject& collider = carCollider(standInParticipant(0));
    sensor.TriggerEnteredBy(collider);
    // The sensor does not filter repeats, so the same car entering twice gives two reports;
    // telling them apart is left to the receiver.
    sensor.TriggerEnteredBy(collider);
    EXPECT_EQ(controller.checkpoints.size(), 2u);
}

TEST_F(TrackTriggers, WithoutAMapControllerEveryCarIsIgnoredUntilOneIsSet) {
    CheckpointSensor& sensor = engine().createObject("Checkpoint").addComponent<CheckpointSensor>();
    engine::SceneObject& waterObject = engine().createObject("Water");
    engine().createObject(Water::kRespawnPointName, &waterObject);
    Water& water = waterObject.addComponent<Water>();
    engine::SceneObject& collider = carCollider(standInParticipant(0));
    // With no controller to report to, both calls must simply return.
    sensor.TriggerEnteredBy(collider);
    water.TriggerEnteredBy(collider);

    // The scene builder hands the controller over later; one on another object name is not found.
    FakeMapController& controller = engine().createObject("Controller").addComponent<FakeMapController>();
    engine().createObject("Checkpoint").addComponent<CheckpointSensor>().TriggerEnteredBy(collider);
    EXPECT_TRUE(controller.checkpoints.empty());
    sensor.SetMapController(&controller);
    water.SetMapController(&controller);
    sensor.TriggerEnteredBy(collider);
    water.TriggerEnteredBy(collider);
    // One report each, although the car entered twice: the entry made before the controller was
    // set is dropped, not queued for later.
    EXPECT_EQ(controller.checkpoints.size(), 1u);
    EXPECT_EQ(controller.water.size(), 1u);

    // A controller that is gone is not called.
    controller.object().destroy();
    // From here on `controller` refers to a destroyed component, so the test reads nothing more
    // from it.
    engine().runFrame();
    sensor.TriggerEnteredBy(collider);  // would crash on a dangling controller
}

TEST_F(TrackTriggers, WaterReportsTheRespawnPoseAndItsOwnWorldHeight) {
    FakeMapController& controller = addController();
    engine::SceneObject& lake = engine().createObject("Lake");
    lake.transform().setLocalPosition({0, 10, 0});
    engine::SceneObject& waterObject = engine().createObject("Water", &lake);
    // The water's world height is 10 - 12.5 = -2.5, which is the level it must report rather than
    // its local -12.5.
    waterObject.transform().setLocalPosition({5, -12.5f, 0});
    engine::SceneObject& respawn = engine().createObject(Water::kRespawnPointName, &waterObject);
    respawn.transform().setLocalPosition({1, 3, 2});
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    respawn.transform().setLocalRotation(turned);
    Water& water = waterObject.addComponent<Water>();

    water.TriggerEnteredBy(carCollider(standInParticipant(0)));
    ASSERT_EQ(controller.water.size(), 1u);
    const WaterReport& report = controller.water[0];
    EXPECT_FLOAT_EQ(report.waterLevel, -2.5f);
    // The offsets of all three objects add up: x 0 + 5 + 1 = 6, y 10 - 12.5 + 3 = 0.5, z 2. The
    // respawn point's own turn does not move it.
    EXPECT_NEAR(glm::distance(report.respawnPosition, glm::vec3(6, 0.5f, 2)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(report.respawnRotation, turned)), 1.0f, 1e-5f);
}

TEST_F(TrackTriggers, WaterWithoutRespawnPointIgnoresEveryCar) {
    FakeMapController& controller = addController();
    engine::SceneObject& waterObject = engine().createObject("Water");
    // A child is present but under another name, so having just any child is not enough.
    engine().createObject("SomethingElse", &waterObject);
    Water& water = waterObject.addComponent<Water>();
    water.TriggerEnteredBy(carCollider(standInParticipant(0)));
    EXPECT_TRUE(controller.water.empty());
}

TEST_F(TrackTriggers, TemplateFilesCanNameBothAndNumberASensor) {
    // Has to run before the look-ups below, which find component factories by type name.
    registerTrackElementComponents();
    const nlohmann::ordered_json numbered = {{"index", 4}};
    engine::PropertyBag properties(numbered, "test sensor");
    auto sensor = (*engine::ComponentRegistry::find(CheckpointSensor::kTypeName))(properties);
    // Fails if the factory left a key unread, which proves that "index" was really consumed.
    properties.requireAllRead();
    ASSERT_NE(dynamic_cast<CheckpointSensor*>(sensor.get()), nullptr);
    EXPECT_EQ(static_cast<CheckpointSensor&>(*sensor).GetIndex(), 4);
    EXPECT_TRUE(engine::ComponentRegistry::has(Water::kTypeName));
}

}  // namespace
}  // namespace track_test
