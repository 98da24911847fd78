// Making races: participants from the game flow (the first of a duplicate ID stays), the ideal
// lines of the track, the variants' settings, look-ups, rockets and the debug finish.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/DebugMenuData.h"
#include "core/RaceIdGenerator.h"
#include "core/IdealLineError.h"
#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/LocalTestSingleplayerRace.h"
#include "core/MapDatabase.h"
#include "core/MultiplayerExplorationRace.h"
#include "core/MultiplayerRace.h"
#include "core/SingleplayerExplorationRace.h"
#include "core/TutorialRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "unit/core/IdealLineTestSupport.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using namespace race_test;
using Purpose = RaceParticipant::Purpose;

// Keeps the order of the list, so comparing the IDs also checks the order. The pointers are
// dereferenced and must not be null.
std::vector<int32_t> idsOf(const std::vector<RaceParticipant*>& list) {
    std::vector<int32_t> ids;
    for (const auto* p : list) ids.push_back(p->ID);
    return ids;
}

std::vector<int32_t> idsOf(const Race& race) {
    std::vector<int32_t> ids;
    for (const auto& p : race.Participants()) ids.push_back(p->ID);
    return ids;
}

TEST(Race, ParticipantsComeInListOrderAndTheFirstOfAnIdStays) {
    FakeRaceController controller;
    // ID 3 appears twice, and the copy differs in purpose, vehicle and start position, so each of
    // the checks on participant 3 would show if the later entry had replaced the first.
    std::vector<GameParticipant> list{gameParticipant(3, Purpose::ENEMY_SINGLE_KI, 4),
                                      gameParticipant(0, Purpose::PLAYER_SINGLE, 2),
                                      GameParticipant(3, "Copy", Purpose::PLAYER_SINGLE, AvailableVehicles::SmallBus,
                                                      AvailabeMaterials::GOLD, 5),
                                      gameParticipant(1, Purpose::ENEMY_SINGLE_KI, 0)};
    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 3, GameMode::TOURNAMENT,
                                    RaceDirection::REVERSED, AvailableMaps::NOT_SELECTED, AvailableKis::HARD);
    auto race = SingleplayerRace::GenerateFromRaceBuildInformation(&controller, info, list);

    // The IDs follow the list and are not sorted, and the copy leaves no gap or extra entry.
    EXPECT_EQ(idsOf(*race), (std::vector<int32_t>{3, 0, 1}));
    const RaceParticipant& three = *race->GetParticipantForID(3);
    EXPECT_EQ(three.purpose, Purpose::ENEMY_SINGLE_KI);
    EXPECT_EQ(three.selectedVehicle, AvailableVehicles::CompactRallyCar);
    EXPECT_EQ(three.startPosition, 4);
    // Each participant points back to its race, through which it can reach the controller.
    EXPECT_EQ(three.currentRace, race.get());
    // Before the first crossing the official lap is 0 while the displayed lap is already 1. The
    // first report of the start line brings the official one up to 1 as well.
    EXPECT_EQ(three.lap_official, 0);
    EXPECT_EQ(three.lap_raceProgress, 1);
    EXPECT_EQ(three.lap_displayed, 1);
    EXPECT_EQ(race->laps, 3);
    EXPECT_EQ(race->direction, RaceDirection::REVERSED);
    EXPECT_EQ(race->raceController, &controller);
    // No map is selected, so there is no track folder to load ideal lines from, and the factory
    // must accept that.
    EXPECT_TRUE(race->bezierCurves.empty());
    EXPECT_EQ(race->GetParticipantForID(7), nullptr);
}

TEST(Race, LookUps) {
    auto race = raceWith({gameParticipant(5, Purpose::ENEMY_SINGLE_KI), gameParticipant(2, Purpose::PLAYER_MULTI),
                          gameParticipant(1, Purpose::ENEMY_MULTI_HUMAN), gameParticipant(0, Purpose::PLAYER_SINGLE)},
                         1);
    // IDs 2 and 0 both have player purposes, and the first in list order wins, not the lowest ID.
    EXPECT_EQ(race->FindPlayer()->ID, 2);
    EXPECT_EQ(idsOf(race->FindAllEnemies()), (std::vector<int32_t>{5, 1}));
    // Everyone except the given participant counts as an opponent, players included, in contrast
    // to FindAllEnemies.
    EXPECT_EQ(idsOf(race->FindAllOpponentsTo(*race->GetParticipantForID(1))), (std::vector<int32_t>{5, 2, 0}));
    EXPECT_EQ(race->FindHumanMultiplayerEnemy()->ID, 1);

    auto two = raceWith({gameParticipant(0, Purpose::ENEMY_MULTI_HUMAN), gameParticipant(1, Purpose::ENEMY_MULTI_HUMAN)},
                        1);
    // With two human enemies there is no single answer, so the look-up gives null instead of the
    // first one.
    EXPECT_EQ(two->FindHumanMultiplayerEnemy(), nullptr);
    EXPECT_EQ(two->FindPlayer(), nullptr);

    FixedClock clock(77000);
    race->startTime = 70000;
    EXPECT_EQ(race->CalculateRaceTime(), 7000);
}

TEST(Race, PlayerPurposes) {
    const std::set<Purpose> players{Purpose::PLAYER_TESTDRIVE, Purpose::PLAYER_SINGLE, Purpose::PLAYER_MULTI,
                                    Purpose::PLAYER_MULTI_FAKE_SENDING};
    // Walks the raw values 0 to 10, so a purpose outside the set has to answer false, not just the
    // four in it true. The number is printed on failure.
    for (int32_t v = 0; v <= 10; ++v) {
        const auto purpose = static_cast<Purpose>(v);
        EXPECT_EQ(RaceParticipant::GenerateNew(purpose, 0)->IsPlayer(), players.count(purpose) == 1) << v;
    }
}

TEST(Race, RocketsKeepTheFirstOfAnIdAndParticipantsNumberTheirs) {
    auto race = raceWith({gameParticipant(3, Purpose::ENEMY_SINGLE_KI)}, 1);
    RaceParticipant& shooter = *race->GetParticipantForID(3);
    // The ID joins the participant's ID and a counter that starts at 0 and goes up by one per
    // call, which keeps the rockets of different participants apart.
    const std::string first = shooter.GenerateNewRocketID();
    const std::string second = shooter.GenerateNewRocketID();
    EXPECT_EQ(first, "3_0");
    EXPECT_EQ(second, "3_1");

    // The object copy has the same ID as a, so the pointer comparison below shows which of the two
    // the race kept.
    FakeRocket a(first), copy(first), b(second);
    race->AddRocket(&a);
    race->AddRocket(&copy);
    race->AddRocket(&b);
    EXPECT_EQ(race->GetRocket("3_0"), &a);
    EXPECT_EQ(race->GetRocket("3_1"), &b);
    race->RemoveRocket("3_0");
    // Removing an unknown ID has to leave the rest alone: after both removals only b remains.
    race->RemoveRocket("9_9");
    EXPECT_EQ(race->GetRocket("3_0"), nullptr);
    EXPECT_EQ(race->rockets.size(), 1u);
}

TEST(Race, ItemUseAndBoostEffectGoToTheController) {
    FakeRaceController controller;
    auto race = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1, &controller);
    RaceParticipant& p = *race->GetParticipantForID(0);
    p.UseItem();
    p.SetPostProcessingBoostEffect(true);
    // The controller receives the participant itself, so it knows whose item to activate.
    EXPECT_EQ(controller.activated, std::vector<RaceParticipant*>{&p});
    EXPECT_EQ(controller.effects, std::vector<bool>{true});

    auto alone = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1);
    alone->GetParticipantForID(0)->UseItem();  // no controller: nothing happens
    // Without a vehicle the speed is 0, and the participant needs no race for that.
    EXPECT_EQ(RaceParticipant::GenerateNew(Purpose::PLAYER_SINGLE, 0)->Speed(), 0.0f);
    FakeVehicle car;
    // A negative value shows that Speed passes the sign on and does not turn it into an absolute
    // speed.
    car.forwardSpeed = -4.5f;
    p.vehicle = &car;
    EXPECT_EQ(p.Speed(), -4.5f);
}

TEST(Race, RaceIdsComeFromTheRunsSeedAndCoverTheNonNegativeRange) {
    std::vector<int32_t> first, again;
    {
        // The block ends the first engine before the second is made, so the ids of each run come
        // from its own newly seeded generator.
        engine::Engine run(engine::EngineOptions{.seed = 77});
        // This run alternates between the exploration and the racing generator, while the second
        // run uses the racing one alone. Equal lists therefore mean that both draw from the same
        // sequence in the same way.
        for (int i = 0; i < 4; ++i) first.push_back(i % 2 ? MultiplayerRace::GenerateID() : MultiplayerExplorationRace::GenerateID());
    }
    {
        engine::Engine run(engine::EngineOptions{.seed = 77});
        for (int i = 0; i < 4; ++i) again.push_back(MultiplayerRace::GenerateID());
    }
    EXPECT_EQ(first, again);  // a seed repeats a multiplayer run's race ids too
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), first.size());
    // The top and bottom of the range are reachable and nothing falls below 0.
    engine::Random random(5);
    // Both start at the far end of the range, so the first id drawn replaces them.
    int32_t lowest = INT32_MAX, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const int32_t id = generateRaceId(random);
        lowest = std::min(lowest, id);
        highest = std::max(highest, id);
    }
    EXPECT_GE(lowest, 0);
    // The limits cut off about a thousandth of the range at each end. With evenly spread ids,
    // 20000 draws would put about 20 in each part, and the fixed seed makes the outcome the same
    // on every run.
    EXPECT_LT(lowest, INT32_MAX / 1000);
    EXPECT_GT(highest, INT32_MAX - INT32_MAX / 1000);
    auto exploration = MultiplayerExplorationRace::GenerateNew(2);
    // The flag tells an id that was assigned from one that was not, and SetID is what raises it.
    EXPECT_FALSE(exploration->idWasSet);
    exploration->SetID(42);
    EXPECT_TRUE(exploration->idWasSet);
    EXPECT_EQ(exploration->id, 42);
}

// A track folder with both options of both directions, as the factories load them.
class RaceIdealLineTest : public ::testing::Test {
protected:
    // The old root is stored by the initialiser before the body replaces it. The menu data is
    // static and shared between tests, so it is brought to a known state here: a default
    // singleplayer player, and nothing else set.
    RaceIdealLineTest() : previousRoot_(engine::Resources::root()) {
        engine::Resources::setRoot(assets_.path());
        DebugSingleplayerMenuData::Player = PlayerSettingsSingle{};
        DebugSingleplayerMenuData::Enemies = {};
        DebugMultiplayerMenuData::Player.reset();
        DebugMultiplayerMenuData::Enemies = {};
        DebugMenuData::RaceSettings.reset();
    }
    // Puts the shared state back. Direction in particular has to return to NORMAL, or the value
    // set by the debug variants test would reach tests that run later.
    ~RaceIdealLineTest() override {
        engine::Resources::setRoot(previousRoot_);
        DebugSingleplayerMenuData::Player.reset();
        DebugSingleplayerMenuData::Enemies.clear();
        DebugMultiplayerMenuData::Player.reset();
        DebugMultiplayerMenuData::Enemies.clear();
        DebugMenuData::RaceSettings.reset();
        DebugMenuData::Direction = RaceDirection::NORMAL;
        DebugMenuData::SelectedMap = AvailableMaps::Hills;
    }

    // Writes four line files for a map, one for each pair of direction and option, under the root
    // that the factories read from. It has to run before a race that loads ideal lines is made.
    void writeLines(AvailableMaps map, int knotsDirection0 = 8, int knotsDirection1 = 9) {
        const std::string folder = "Maps/" + MapDatabase::GetSceneName(map);
        // An output stream does not create missing folders, so without this step no line file
        // would be written.
        std::filesystem::create_directories(assets_.path() / folder);
        for (int direction = 0; direction < 2; ++direction) {
            for (int option = 0; option < 2; ++option) {
                // The knot count identifies the file that was loaded. By default direction 0 has 8
                // and 9 knots and direction 1 has 9 and 10, so the pair of both options tells the
                // directions apart.
                const int knots = (direction == 0 ? knotsDirection0 : knotsDirection1) + option;
                std::ofstream(assets_.path() / (folder + "/BezierCurve_Direction_" + std::to_string(direction) +
                                                "_Option_" + std::to_string(option) + ".txt"))
                    << idealline_test::fileText(idealline_test::ringKnots(knots, 80.0f));
            }
        }
    }

    // Members are destroyed after the destructor's body, so the resource root no longer points
    // here when the folder object goes.
    storage_test::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(RaceIdealLineTest, RacingVariantsLoadBothOptionsOfTheirDirection) {
    writeLines(AvailableMaps::Port);
    const RaceBuildInformation info(SingleMultiPlayerMode::Multiplayer, 2, GameMode::VERSUS, RaceDirection::REVERSED,
                                    AvailableMaps::Port, AvailableKis::EASY);
    auto race = MultiplayerRace::GenerateFromRaceBuildInformation(nullptr, info, {});
    ASSERT_EQ(race->bezierCurves.size(), 2u);
    // 9 and 10 are the knot counts of direction 1, which shows that REVERSED picked the files and
    // that the map's keys are the option numbers.
    EXPECT_EQ(race->bezierCurves.at(0)->GetSplineCount(), 9);
    EXPECT_EQ(race->bezierCurves.at(1)->GetSplineCount(), 10);
    EXPECT_EQ(race->mapName, AvailableMaps::Port);

    // The same information is used again with its line files still in place. The exploration race
    // takes only the map from it: 2 laps become 0, REVERSED becomes NORMAL, and no lines are
    // loaded.
    auto exploration = SingleplayerExplorationRace::GenerateFromRaceBuildInformation(nullptr, info, {});
    EXPECT_TRUE(exploration->bezierCurves.empty());
    EXPECT_EQ(exploration->laps, 0);
    EXPECT_EQ(exploration->direction, RaceDirection::NORMAL);
    EXPECT_EQ(exploration->mapName, AvailableMaps::Port);
}

TEST_F(RaceIdealLineTest, AMissingLineFileStopsTheRaceNamingTheFile) {
    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 1, GameMode::VERSUS, RaceDirection::NORMAL,
                                    AvailableMaps::Desert, AvailableKis::EASY);
    try {
        // No line files were written for this test, so loading stops at the first one, option 0 of
        // direction 0. The race is not made with its lines left out.
        SingleplayerRace::GenerateFromRaceBuildInformation(nullptr, info, {});
        FAIL() << "no failure";
    } catch (const IdealLineError& e) {
        // The message is searched for this path and not compared as a whole, so its other wording
        // may change.
        const std::string expected =
            "Maps/" + MapDatabase::GetSceneName(AvailableMaps::Desert) + "/BezierCurve_Direction_0_Option_0";
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

TEST_F(RaceIdealLineTest, TutorialAndDebugVariants) {
    writeLines(AvailableMaps::Hills);
    // The tutorial takes no set-up or participant list. It brings its own map, laps and single
    // learner, and so depends on the Hills lines written above.
    auto tutorial = TutorialRace::GenerateNew(nullptr);
    EXPECT_EQ(tutorial->laps, 100);
    EXPECT_EQ(tutorial->mapName, AvailableMaps::Hills);
    EXPECT_EQ(tutorial->bezierCurves.size(), 2u);
    ASSERT_EQ(tutorial->Participants().size(), 1u);
    const RaceParticipant& learner = *tutorial->Participants()[0];
    EXPECT_EQ(learner.ID, 0);
    EXPECT_EQ(learner.purpose, Purpose::PLAYER_SINGLE);
    EXPECT_EQ(learner.startPosition, 8);

    DebugSingleplayerMenuData::Player->_id = 0;
    PlayerSettingsSingle enemy;
    enemy._id = 1;
    enemy._selectedVehicle = AvailableVehicles::SmallBus;
    DebugSingleplayerMenuData::Enemies = {enemy};
    DebugMenuData::Direction = RaceDirection::REVERSED;
    auto debug = SingleplayerRace::DebugGenerateFromSingleplayerMenuData(nullptr);
    EXPECT_EQ(debug->laps, 10);
    EXPECT_EQ(debug->direction, RaceDirection::REVERSED);
    // 9 knots for option 0 means that the direction from the menu data also decided which lines
    // were loaded.
    EXPECT_EQ(debug->bezierCurves.at(0)->GetSplineCount(), 9);
    EXPECT_EQ(debug->GetParticipantForID(1)->purpose, Purpose::ENEMY_SINGLE_KI);
    EXPECT_EQ(debug->GetParticipantForID(1)->selectedVehicle, AvailableVehicles::SmallBus);
    // The menu data set here holds no start position, and -1 is what the participant has in its
    // place.
    EXPECT_EQ(debug->GetParticipantForID(0)->startPosition, -1);

    auto local = LocalTestSingleplayerRace::GenerateFromSingleplayerMenuData(nullptr);
    EXPECT_EQ(local->laps, 2);
    // The Hills files are still there, so the empty map shows that this variant does not load
    // ideal lines at all.
    EXPECT_TRUE(local->bezierCurves.empty());
    EXPECT_EQ(local->Participants().size(), 2u);

    // The constructor cleared the race settings and multiplayer menu data, and nothing has filled
    // them yet. The factory has to throw, not make up a race.
    EXPECT_THROW(LocalTestKIRace::GenerateFromMenuData(nullptr), std::logic_error);
    RaceSettings settings;
    // The KI variant takes its laps from this value, while the multiplayer variant below stays at
    // 1 lap with the same settings.
    settings._totalRaces = 3;
    DebugMenuData::RaceSettings = settings;
    DebugMultiplayerMenuData::Enemies = {PlayerSettingsMulti(4, ParticipantType::Ki, AvailableVehicles::Forklift,
                                                             AvailabeMaterials::LIME)};
    auto ki = LocalTestKIRace::GenerateFromMenuData(nullptr);
    EXPECT_EQ(ki->laps, 3);
    // The multiplayer player is still unset here, so a KI race consists of the enemies alone. That
    // is why the player is filled in only afterwards.
    EXPECT_EQ(idsOf(*ki), std::vector<int32_t>{4});
    DebugMultiplayerMenuData::Player = PlayerSettingsMulti(0, ParticipantType::Server, AvailableVehicles::KI_Car,
                                                           AvailabeMaterials::RED);
    auto multi = LocalTestMultiplayerRace::GenerateFromMenuData(nullptr);
    EXPECT_EQ(multi->laps, 1);
    EXPECT_EQ(multi->GetParticipantForID(0)->purpose, Purpose::PLAYER_MULTI_FAKE_SENDING);
    // Participant 4 was entered as Ki, yet in the multiplayer variant it stands in for the human
    // opponent, just as the player gets the fake sending purpose.
    EXPECT_EQ(multi->GetParticipantForID(4)->purpose, Purpose::ENEMY_MULTI_HUMAN);
}

// Gives the debug finish what it needs to run as a task: a scene with a fake game flow, and a
// plain component that the task can be started on.
class RaceDebugFinishTest : public testsupport::EngineFixture {
protected:
    RaceDebugFinishTest() : clock_(500000) {
        auto& flowObject = engine().createObject("GameFlowController");
        gameFlow_ = &flowObject.addComponent<FakeGameFlow>();
        runner_ = &engine().createObject("Runner").addComponent<engine::Component>();
    }
    FixedClock clock_;
    FakeGameFlow* gameFlow_ = nullptr;
    engine::Component* runner_ = nullptr;
};

TEST_F(RaceDebugFinishTest, SingleplayerFinishesEveryoneOnePerSecond) {
    auto race = raceWith({gameParticipant(1, Purpose::ENEMY_SINGLE_KI), gameParticipant(0, Purpose::PLAYER_SINGLE),
                          gameParticipant(2, Purpose::ENEMY_SINGLE_KI)},
                         2);
    FakeVehicle car;
    race->GetParticipantForID(2)->vehicle = &car;
    // The task runs up to its first wait within this call. The player is handled in that part
    // although it is second in the list, so the checks below hold before any frame has run.
    runner_->startTask(race->DEBUG_MakeEveryoneFinishNow());
    EXPECT_EQ(race->GetParticipantForID(0)->raceState, RaceParticipant::State::IN_FINISH);
    EXPECT_EQ(race->GetParticipantForID(1)->raceState, RaceParticipant::State::NONE);
    EXPECT_TRUE(race->isPlayerFinished);
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
    // The two opponents follow one second apart, so the engine has to run frames for the task to
    // get to them.
    for (int frame = 0; frame < 120; ++frame) engine().runFrame();
    for (const auto& p : race->Participants()) {
        EXPECT_EQ(p->raceState, RaceParticipant::State::IN_FINISH);
        EXPECT_GE(p->raceTime, 0);
        // The clock is fixed at 500000, so a time counted from zero would fall far outside these
        // limits.
        EXPECT_LT(p->raceTime, 1000);
    }
    EXPECT_EQ(car.modes, std::vector<VehicleMode>{VehicleMode::SLOW_DOWN_AFTER_FINISHING});
    // The opponents' finishes add no further call to the one made for the player.
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
}

TEST_F(RaceDebugFinishTest, BluetoothRacesFinishOnlyThePlayer) {
    // The mode is read from the game flow's information, so it has to be set before the task
    // starts.
    gameFlow_->info = RaceBuildInformation(SingleMultiPlayerMode::Multiplayer, 1, GameMode::VERSUS,
                                           RaceDirection::NORMAL, AvailableMaps::Hills, AvailableKis::EASY);
    auto race = raceWith({gameParticipant(0, Purpose::ENEMY_MULTI_HUMAN), gameParticipant(1, Purpose::PLAYER_MULTI)}, 1);
    race->startTime = 497000;
    runner_->startTask(race->DEBUG_MakeEveryoneFinishNow());
    const RaceParticipant& player = *race->GetParticipantForID(1);
    EXPECT_EQ(player.raceState, RaceParticipant::State::IN_FINISH);
    // The clock is 500000 and the start 497000, so at least 3000 has passed.
    EXPECT_GE(player.raceTime, 3000);
    // The other phone's player keeps its state here too, as it does when the sensors report its
    // finish.
    EXPECT_EQ(race->GetParticipantForID(0)->raceState, RaceParticipant::State::NONE);
    EXPECT_TRUE(race->isPlayerFinished);
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
}

}  // namespace
