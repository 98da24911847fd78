// Same seed, same race: a quick versus race on Northern Hills, with the line follower playing the
// phone and every participant the game flow builds (opponents included, once the build has them),
// run twice with one seed gives the same physics state every 250 frames and the same results, the
// opponents' race times included; another seed gives another grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameBoot.h"
#include "core/GameFlowController.h"
#include "core/MenuPipelineHooks.h"
#include "core/MenuSettings.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsWorld.h"
#include "testbench/LineFollowingPhone.h"
#include "vehicles/Vehicle.h"
#include "unit/core/SavedRecordsFixture.h"

namespace {

class QuickRaceMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
};

struct RaceRecord {
    std::vector<uint64_t> hashes;  // the physics state every 250 frames
    std::vector<std::string> grid;  // id:start position of each participant, as the game flow built them
    std::vector<std::string> results;  // id, state and race time of each participant at the end
    int cars = 0;
    bool finished = false;  // every participant is home
};

constexpr int kHashEvery = 250;
constexpr int kFrameLimit = 50 * 300;  // five minutes of game time

RaceRecord runQuickRace(uint64_t seed) {
    RaceRecord record;
    engine::EngineOptions options;
    options.seed = seed;
    options.rethrowExceptions = true;
    engine::Input input(std::make_unique<LineFollowingPhone>());
    engine::AgentRuntime runtime;  // the opponents' decisions
    engine::Engine engine(options);
    engine.addSystem(input);
    engine.addSystem(runtime);
    engine::PhysicsWorld physics(engine);
    game::registerGameContent();

    QuickRaceMenu menu;
    menu.settings.gameMode = GameMode::VERSUS;
    menu.settings.selectedMap = AvailableMaps::Hills;
    menu.settings.numberOfLaps = 1;
    auto& flow = engine.createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    flow.OnLeavingMenu(menu);
    for (const GameParticipant& p : flow.GetGameParticipants())
        record.grid.push_back(std::to_string(p.ID()) + ":" + std::to_string(p.StartPosition()));

    Race* race = nullptr;
    for (int frame = 1; frame <= kFrameLimit; ++frame) {
        engine.runFrame();
        if (frame % kHashEvery == 0) record.hashes.push_back(physics.stateHash());
        if (!race)
            if (auto* controller = engine.findComponent<RaceController>()) race = controller->GetCurrentRace();
        if (!race || race->Participants().empty()) continue;
        bool allHome = true;
        for (const auto& p : race->Participants()) allHome = allHome && p->raceState == RaceParticipant::State::IN_FINISH;
        if (allHome) {
            record.finished = true;
            break;
        }
    }
    record.hashes.push_back(physics.stateHash());
    record.cars = static_cast<int>(engine.findComponents<Vehicle>().size());
    if (race)
        for (const auto& participant : race->Participants())
            record.results.push_back(std::to_string(participant->ID) + " " +
                                     std::to_string(static_cast<int>(participant->raceState)) + " " +
                                     std::to_string(participant->raceTime));
    engine.removeSystem(runtime);
    engine.removeSystem(input);
    return record;
}

class SameSeedRaceTest : public records_test::SavedRecordsFixture {};

TEST_F(SameSeedRaceTest, OneSeedGivesTheSameRaceAnotherSeedAnotherGrid) {
    const RaceRecord first = runQuickRace(2024);
    const RaceRecord again = runQuickRace(2024);
    ASSERT_TRUE(first.finished) << "not every participant finished the lap: " << ::testing::PrintToString(first.results);
    ASSERT_GE(first.cars, 1);
    EXPECT_GE(first.hashes.size(), 5u);
    EXPECT_EQ(first.grid, again.grid);
    ASSERT_EQ(first.hashes.size(), again.hashes.size());
    for (size_t i = 0; i < first.hashes.size(); ++i)
        EXPECT_EQ(first.hashes[i], again.hashes[i]) << "physics state differs at frame " << (i + 1) * kHashEvery;
    EXPECT_EQ(first.results, again.results);
    EXPECT_EQ(first.cars, again.cars);

    // The grid is drawn from the seed: among a few other seeds at least one puts the field elsewhere.
    bool otherGrid = false;
    for (uint64_t seed : {7u, 99u, 123456u}) {
        QuickRaceMenu menu;
        engine::EngineOptions options;
        options.seed = seed;
        engine::Engine engine(options);
        game::registerGameContent();
        auto& flow = engine.createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
        menu.settings.selectedMap = AvailableMaps::Hills;
        flow.OnLeavingMenu(menu);
        std::vector<std::string> grid;
        for (const GameParticipant& p : flow.GetGameParticipants())
            grid.push_back(std::to_string(p.ID()) + ":" + std::to_string(p.StartPosition()));
        otherGrid = otherGrid || grid != first.grid;
    }
    EXPECT_TRUE(otherGrid);
}

}  // namespace
