// Pick-up boxes in a small physics scene: stand-in cars (a tagged body under an object holding the
// participant) are put through a box; a fake race controller holds a real race and a fake race
// interface records the info texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IMapController.h"
#include "core/IRaceController.h"
#include "core/IRaceParticipantHolder.h"
#include "core/RaceUiHooks.h"
#include "core/SingleplayerRace.h"
#include "engine/render/MeshRenderer.h"
#include "support/PhysicsFixture.h"
#include "vehicles/Item.h"

namespace {

// Frame counts below turn into game time through this: 160 frames are 3.2 s, 400 frames are 8 s.
constexpr float kDt_s = 0.02f;  // one headless frame

// Keeps the info texts in the order they were shown and drops every other call. Tests compare the
// whole list, so a repeated or unexpected text fails them as well as a missing one.
class TextRecorder : public RaceUiHooks {
public:
    void ShowCountdown(int64_t) override {}
    void ShowInfoText(const std::string& info) override { texts.push_back(info); }
    void HideRaceUi() override {}
    void ShowRaceUi() override {}
    void SetOnScreenControls() override {}
    std::vector<std::string> texts;
};

// ActivateItem does nothing here, so an item that was picked up stays in the participant's hand
// until the test reads or clears it. Both pointers are borrowed, and a null race stands for a
// scene in which no race is running.
class FakeRaceController : public IRaceController {
public:
    Race* GetCurrentRace() override { return race; }
    RaceUiHooks* GetRaceUIController() override { return ui; }
    void SetMapController(MapController*) override {}
    void SetGameFlowController(GameFlowHooks*) override {}
    void StartCountdown() override {}
    void MeReadyForCountdown() override {}
    void CheckForCountdownStart() override {}
    void ActivateItem(RaceParticipant&) override {}
    void AgressiveBoostingAsPlayer() override {}
    void SetPostProcessingBoostEffect(bool) override {}
    Race* race = nullptr;
    RaceUiHooks* ui = nullptr;
};

// Hands out whatever controller the test has set. Null is a valid setting and is used for the case
// of a map without a race controller.
class FakeMapController : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant&, int32_t) override {}
    void RaceParticipantInWater(RaceParticipant&, const glm::vec3&, const glm::quat&, float) override {}
    IRaceController* GetRaceController() const override { return controller; }
    IRaceController* controller = nullptr;
};

// Sits on the parent of the body, so the participant has to be found by going up from the touching
// object. The participant may be null, which gives a body that belongs to nobody. The race owns
// the participant, not this component.
class FakeCarControl : public engine::Component, public IRaceParticipantHolder {
public:
    explicit FakeCarControl(RaceParticipant* participant) : participant_(participant) {}
    RaceParticipant* GetRaceParticipant() const override { return participant_; }

private:
    RaceParticipant* participant_;
};

// Cars are created at z = 0, so a new car starts 20 m short of the box and touches it only when a
// test teleports it there. The height of 1 m is that of the cars.
const glm::vec3 kBoxAt(0.0f, 1.0f, 20.0f);

class ItemBoxes : public testsupport::PhysicsFixture {
protected:
    // Creates the scene objects under the names their interfaces define. The race is generated
    // with the controller pointer, so the controller must exist first, and only then can the
    // controller be given the finished race.
    ItemBoxes() {
        auto& holder = engine().createObject(IRaceController::kObjectName);
        controller_ = &holder.addComponent<FakeRaceController>();
        controller_->ui = &engine().createObject(RaceUiHooks::kObjectName).addComponent<TextRecorder>();
        map_ = &engine().createObject(IMapController::kObjectName).addComponent<FakeMapController>();
        map_->controller = controller_;
        const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 1, GameMode::VERSUS, RaceDirection::NORMAL,
                                        AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
        race_ = SingleplayerRace::GenerateFromRaceBuildInformation(
            controller_, info,
            {GameParticipant(0, "Player", RaceParticipantPurpose::PLAYER_SINGLE, AvailableVehicles::CompactRallyCar,
                             AvailabeMaterials::RED, 0),
             GameParticipant(1, "Opponent", RaceParticipantPurpose::ENEMY_SINGLE_KI, AvailableVehicles::CompactRallyCar,
                             AvailabeMaterials::RED, 1)});
        controller_->race = race_.get();
    }

    // The IDs 0 and 1 are those given to the two participants in the constructor. The result is
    // dereferenced unchecked, so changing the IDs there means changing them here.
    RaceParticipant& player() { return *race_->GetParticipantForID(0); }
    RaceParticipant& opponent() { return *race_->GetParticipantForID(1); }
    // The cast holds only as long as ui is the TextRecorder added by the constructor. A test that
    // puts another interface there must not call this.
    const std::vector<std::string>& texts() const { return static_cast<TextRecorder*>(controller_->ui)->texts; }

    // A box as the track templates make it: the trigger on the box, the model on a child.
    Item& box(ItemType type = ItemType::RANDOM, const glm::vec3& at = kBoxAt) {
        auto& o = engine().createObject("ItemBox");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
        engine().createObject("Model", &o).addComponent<engine::MeshRenderer>();
        // No frame runs between adding the component and setting its type, so the first step
        // already sees the type the test asked for.
        auto& item = o.addComponent<Item>();
        item.Type = type;
        return item;
    }

    // A car stand-in: a floating body tagged "Vehicle" under a container holding the participant.
    engine::RigidBody& car(RaceParticipant* participant, float x = 0.0f, const std::string& tag = "Vehicle") {
        auto& container = engine().createObject("Car");
        container.addComponent<FakeCarControl>(participant);
        auto& model = engine().createObject("PhysicsModel", &container);
        model.setTag(tag);
        model.transform().setPosition({x, 1.0f, 0.0f});
        model.addComponent<engine::BoxCollider>(glm::vec3(1.6f, 1.0f, 3.6f));
        auto& body = model.addComponent<engine::RigidBody>();
        // The tests run hundreds of frames with no ground under the car. With gravity the body
        // would fall away between two drives.
        body.setUseGravity(false);
        return body;
    }

    // Puts the body into the box for one frame, then far beside it.
    void driveThrough(engine::RigidBody& body, const glm::vec3& at = kBoxAt) {
        body.teleport(at, glm::quat(1, 0, 0, 0));
        engine().runFrame();
        // Taking the body out again makes the next drive a new entry, and keeps the car clear of
        // the box when it comes back.
        body.teleport(at + glm::vec3(50.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
        engine().runFrame();
    }

    // True only if the model is drawn and the trigger can be touched. This is not the opposite of
    // hidden(): if just one of the two were switched, both functions would return false, which is
    // why tests check both.
    static bool shown(const Item& item) {
        return item.object().findChild("Model")->getComponent<engine::MeshRenderer>()->enabled() &&
               item.object().getComponent<engine::BoxCollider>()->enabled();
    }
    static bool hidden(const Item& item) {
        return !item.object().findChild("Model")->getComponent<engine::MeshRenderer>()->enabled() &&
               !item.object().getComponent<engine::BoxCollider>()->enabled();
    }

    // The two fakes belong to their scene objects and are only borrowed here. The race is owned by
    // this class, so it is destroyed before the base fixture.
    FakeRaceController* controller_ = nullptr;
    FakeMapController* map_ = nullptr;
    std::unique_ptr<SingleplayerRace> race_;
};

TEST_F(ItemBoxes, APlayerDrivingThroughARandomBoxGetsItsItemAndTheBoxReturnsAfterThreeSecondsOfGameTime) {
    Item& item = box();
    engine::RigidBody& body = car(&player());
    driveThrough(body);

    // The draw is random, so the result is read once and the expected fill and text follow from
    // it: a boost fills the gauge to 1, a rocket leaves it at 0.
    const ItemType got = player().currentItemReadyForUse;
    ASSERT_TRUE(got == ItemType::BOOST_SPEED || got == ItemType::SHOOT_FOLLOW_ROCKET);
    EXPECT_FLOAT_EQ(player().currentBoostFillState, got == ItemType::BOOST_SPEED ? 1.0f : 0.0f);
    EXPECT_EQ(texts(), std::vector<std::string>{got == ItemType::BOOST_SPEED ? "Picked up a boost."
                                                                            : "Picked up a rocket."});
    EXPECT_FALSE(item.isActive);
    EXPECT_TRUE(hidden(item));

    // The pause stops the box's clock.
    engine().setTimeScale(0.0f);
    // 400 frames would be 8 s at normal speed, far beyond the 3 s delay, so a box that counted
    // frames or real time instead of game time would be back by now.
    engine().runFrames(400);
    EXPECT_FALSE(item.isActive);
    engine().setTimeScale(1.0f);

    // 3 s of game time from the touch, one frame of which has run.
    int frames = 1;
    // The limit of 400 frames ends the loop if the box never returns, and the check on the time
    // then fails instead of the test hanging.
    while (!item.isActive && frames < 400) {
        engine().runFrame();
        ++frames;
    }
    // 3 s are 150 frames. The tolerance of 2.5 frames, 0.05 s, accepts 148 to 152, which leaves
    // room for the frame in which the touch or the return is noticed.
    EXPECT_NEAR(frames * kDt_s, Item::kReturnDelay_s, 2.5 * kDt_s);
    EXPECT_TRUE(shown(item));

    // Back in place, it can be taken again.
    player().currentItemReadyForUse = ItemType::NONE;
    driveThrough(body);
    EXPECT_NE(player().currentItemReadyForUse, ItemType::NONE);
    EXPECT_FALSE(item.isActive);
}

TEST_F(ItemBoxes, ARandomBoxDrawsItsItemAnewOnEveryPickUp) {
    Item& item = box();
    engine::RigidBody& body = car(&player());
    std::vector<ItemType> got;
    for (int i = 0; i < 12; ++i) {
        // A held item is not replaced by a touch, so without clearing it every round after the
        // first would just read the first draw again.
        player().currentItemReadyForUse = ItemType::NONE;
        driveThrough(body);
        got.push_back(player().currentItemReadyForUse);
        engine().runFrames(160);  // 3.2 s: the box is back
        ASSERT_TRUE(item.isActive);
    }
    int boosts = 0;
    for (ItemType t : got) {
        EXPECT_TRUE(t == ItemType::BOOST_SPEED || t == ItemType::SHOOT_FOLLOW_ROCKET);
        boosts += t == ItemType::BOOST_SPEED;
    }
    // Twelve draws must contain both kinds. At even odds, twelve alike come up about once in 2000
    // runs (2 in 4096).
    EXPECT_GT(boosts, 0);
    EXPECT_LT(boosts, 12);

    int drawnBoosts = 0;
    for (int i = 0; i < 2000; ++i) drawnBoosts += Item::GetRandomItemType() == ItemType::BOOST_SPEED;
    // For 2000 draws at even odds the standard deviation is about 22, so a margin of 120 is more
    // than five of them: chance hardly ever fails this, while a clearly uneven draw does.
    EXPECT_NEAR(drawnBoosts, 1000, 120);
}

// What a touch does with what the participant already holds or has running.
TEST_F(ItemBoxes, ThePickUpRuleDecidesWhatATouchGivesAndEveryTouchByARacingCarEmptiesTheBox) {
    struct Case {
        const char* what;
        ItemType boxType;
        ItemType held;
        ItemConsequence running;
        RaceParticipantPurpose purpose;
        ItemType heldAfter;
        float fillAfter;
        bool taken;
    };
    // An empty-handed racer gets the box's item, and a rocket also sets the fill to 0. Someone who
    // holds an item or has a boost running gets no new one, yet the box is still used up; only a
    // boost box met during a boost refills the gauge. The car steered from the other phone changes
    // nothing, not even the box.
    const Case cases[] = {
        {"fixed boost box", ItemType::BOOST_SPEED, ItemType::NONE, ItemConsequence::NONE,
         RaceParticipantPurpose::PLAYER_SINGLE, ItemType::BOOST_SPEED, 1.0f, true},
        {"fixed rocket box", ItemType::SHOOT_FOLLOW_ROCKET, ItemType::NONE, ItemConsequence::NONE,
         RaceParticipantPurpose::PLAYER_SINGLE, ItemType::SHOOT_FOLLOW_ROCKET, 0.0f, true},
        {"holding a rocket, boost box", ItemType::BOOST_SPEED, ItemType::SHOOT_FOLLOW_ROCKET, ItemConsequence::NONE,
         RaceParticipantPurpose::PLAYER_SINGLE, ItemType::SHOOT_FOLLOW_ROCKET, 0.25f, true},
        {"boost running, boost box refills", ItemType::BOOST_SPEED, ItemType::NONE, ItemConsequence::BOOST_SPEED,
         RaceParticipantPurpose::PLAYER_SINGLE, ItemType::NONE, 1.0f, true},
        {"boost running, rocket box", ItemType::SHOOT_FOLLOW_ROCKET, ItemType::NONE, ItemConsequence::BOOST_SPEED,
         RaceParticipantPurpose::PLAYER_SINGLE, ItemType::NONE, 0.25f, true},
        {"the other phone's car", ItemType::BOOST_SPEED, ItemType::NONE, ItemConsequence::NONE,
         RaceParticipantPurpose::ENEMY_MULTI_HUMAN, ItemType::NONE, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item& item = box(c.boxType);
        RaceParticipant& p = player();
        p.purpose = c.purpose;
        p.currentItemReadyForUse = c.held;
        p.currentItemConsequenceOnMe = c.running;
        // A quarter is neither empty nor full, so the three outcomes can be told apart: 1 means
        // filled, 0 means emptied and 0.25 means left alone.
        p.currentBoostFillState = 0.25f;
        engine::RigidBody& body = car(&p);
        driveThrough(body);
        EXPECT_EQ(p.currentItemReadyForUse, c.heldAfter);
        EXPECT_FLOAT_EQ(p.currentBoostFillState, c.fillAfter);
        EXPECT_EQ(item.isActive, !c.taken);
        EXPECT_EQ(hidden(item), c.taken);
        EXPECT_EQ(shown(item), !c.taken);
        // A box with a fixed kind tells the player nothing.
        EXPECT_TRUE(texts().empty());
        if (c.taken) {
            engine().runFrames(160);
            EXPECT_TRUE(item.isActive);
            EXPECT_TRUE(shown(item));
        }
        item.object().destroy();
        // The body is on the child, so its parent is destroyed to remove the participant holder
        // too. The next case puts its box and car in the same places, and the frame that follows
        // lets the old ones go first.
        body.object().parent()->destroy();
        engine().runFrame();
    }
}

TEST_F(ItemBoxes, ARandomBoxTakenWithoutGainTellsTheOpponentAndTheFullPlayerNothing) {
    Item& first = box();
    player().currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    driveThrough(car(&player()));
    EXPECT_FALSE(first.isActive);
    EXPECT_EQ(player().currentItemReadyForUse, ItemType::SHOOT_FOLLOW_ROCKET);

    // The second box stands 20 m behind the first, at z = 40, so the opponent's drive cannot
    // involve the first one.
    Item& second = box(ItemType::RANDOM, kBoxAt + glm::vec3(0, 0, 20));
    driveThrough(car(&opponent(), 10.0f), kBoxAt + glm::vec3(0, 0, 20));
    EXPECT_FALSE(second.isActive);
    EXPECT_NE(opponent().currentItemReadyForUse, ItemType::NONE);
    // One check at the end covers both drives: the player gained nothing and the opponent did gain
    // an item, and neither may produce a text.
    EXPECT_TRUE(texts().empty());
}

TEST_F(ItemBoxes, OfTwoCarsInTheBoxInOneStepOnlyTheFirstGetsTheItem) {
    Item& item = box(ItemType::BOOST_SPEED);
    engine::RigidBody& a = car(&player(), -10.0f);
    engine::RigidBody& b = car(&opponent(), 10.0f);
    // The centres are only 0.6 m apart and the cars are 1.6 m wide, so both are well inside the
    // box in the same step.
    a.teleport(kBoxAt + glm::vec3(-0.3f, 0, 0), glm::quat(1, 0, 0, 0));
    b.teleport(kBoxAt + glm::vec3(0.3f, 0, 0), glm::quat(1, 0, 0, 0));
    engine().runFrame();
    // Each comparison counts as 0 or 1. Which car is reported first is left open, so the test asks
    // only that exactly one of them has the boost.
    const int holders = (player().currentItemReadyForUse == ItemType::BOOST_SPEED) +
                        (opponent().currentItemReadyForUse == ItemType::BOOST_SPEED);
    EXPECT_EQ(holders, 1);
    EXPECT_FALSE(item.isActive);

    // A report for the taken box that still arrives (the physics may deliver it within the step) is ignored.
    RaceParticipant& without = player().currentItemReadyForUse == ItemType::NONE ? player() : opponent();
    // Calls the handler directly with the body of the car that went without. The box is already
    // inactive, and that must be enough to turn the late report away.
    item.TriggerEnteredBy((&without == &player() ? a : b).object());
    EXPECT_EQ(without.currentItemReadyForUse, ItemType::NONE);
}

TEST_F(ItemBoxes, TouchesThatAreNotARacingCarInARaceLeaveTheBoxAlone) {
    struct Case {
        const char* what;
        bool participant;
        const char* tag;
        bool raceController;
        bool race;
    };
    // Each row takes away one condition and keeps the others, so a box that is taken points
    // straight to the check that failed.
    const Case cases[] = {
        {"a body without a participant", false, "Vehicle", true, true},
        {"a participant's body not tagged as a car", true, "Untagged", true, true},
        {"a map controller without a race controller", true, "Vehicle", false, true},
        {"a race controller without a race", true, "Vehicle", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pointers are set again for every case, so the null controller of the third row does
        // not carry over into the fourth.
        map_->controller = c.raceController ? controller_ : nullptr;
        controller_->race = c.race ? race_.get() : nullptr;
        Item& item = box();
        engine::RigidBody& body = car(c.participant ? &player() : nullptr, 0.0f, c.tag);
        driveThrough(body);
        EXPECT_TRUE(item.isActive);
        EXPECT_TRUE(shown(item));
        EXPECT_EQ(player().currentItemReadyForUse, ItemType::NONE);
        item.object().destroy();
        body.object().parent()->destroy();
        engine().runFrame();
    }
}

TEST_F(ItemBoxes, ABoxInASceneWithoutAMapControllerIsNeverTaken) {
    // Here the map controller is missing altogether, not just without a race controller as in the
    // table above. The frame lets the object go before the box is made, and map_ must not be used
    // from here on.
    map_->object().destroy();
    engine().runFrame();
    Item& item = box();
    driveThrough(car(&player()));
    EXPECT_TRUE(item.isActive);
    EXPECT_EQ(player().currentItemReadyForUse, ItemType::NONE);
}

}  // namespace
