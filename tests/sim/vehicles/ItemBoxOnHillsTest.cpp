// The item boxes of Northern Hills in a race built by the scene builder: they are built from the
// track's templates, and a car put through one takes it.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "sim/core/RaceSceneSupport.h"
#include "vehicles/Item.h"

namespace {

using racescene_test::ErrorLog;
using racescene_test::RaceSceneFixture;

class ItemBoxesOnHills : public RaceSceneFixture {};

TEST_F(ItemBoxesOnHills, TheBoxesOfBothDirectionsAreBuiltAndACarDrivenThroughOneTakesIt) {
    for (RaceDirection direction : {RaceDirection::NORMAL, RaceDirection::REVERSED}) {
        SCOPED_TRACE(direction == RaceDirection::NORMAL ? "normal" : "reversed");
        // Declared before the track loads, so errors logged while loading and building the race
        // count too, and each direction starts with its own log.
        ErrorLog errors;
        loadTrack("Alpha_Map_005");
        Race& race = singleplayerRace(AvailableMaps::Hills, direction, {player(0, 0)});
        engine().runFrames(3);
        EXPECT_EQ(errors.lines, std::vector<std::string>{});

        const char* root = direction == RaceDirection::NORMAL ? "Items_Direction0" : "Items_Direction1";
        const engine::SceneObject* items = engine().find(root);
        ASSERT_NE(items, nullptr);
        const auto boxes = engine().findComponents<Item>();
        // The search is not limited to this root, so boxes built for the other direction as well
        // would push the count above the root's number of children.
        ASSERT_EQ(boxes.size(), items->childCount());
        // Zero boxes under a root without children would pass the comparison above, and front()
        // below needs at least one.
        ASSERT_FALSE(boxes.empty());
        for (const Item* box : boxes) {
            EXPECT_EQ(box->Type, ItemType::RANDOM);
            EXPECT_TRUE(box->isActive);
            EXPECT_EQ(box->mapController.get(), map_);
        }

        VehicleBaseControl* car = carOf(race, 0);
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(car->IsSetUp());
        Item& box = *boxes.front();
        // The car is set down right on the box instead of being driven there, so one frame is
        // enough for the pick-up.
        car->rigidbody->teleport(box.object().transform().position(), box.object().transform().rotation());
        engine().runFrame();
        EXPECT_FALSE(box.isActive);
        EXPECT_FALSE(box.object().getComponentInChildren<engine::MeshRenderer>()->enabled());
        // A RANDOM box hands out a concrete item, so either of the two passes, while RANDOM itself
        // would fail.
        const ItemType held = race.GetParticipantForID(0)->currentItemReadyForUse;
        EXPECT_TRUE(held == ItemType::BOOST_SPEED || held == ItemType::SHOOT_FOLLOW_ROCKET);
    }
}

}  // namespace
