// Five computer opponents in a real race from the menu's Start: they are built with their routes
// and policy, stand still through the countdown, then drive their routes and pass the race's
// checkpoint sensors in order.
#include <gtest/gtest.h>

#include <map>

#include "core/GameBoot.h"
#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/input/Input.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIDatabase.h"
#include "opponents/MainKiInference.h"
#include "testbench/LineFollowingPhone.h"
#include "unit/core/GameFlowTestSupport.h"
#include "vehicles/Vehicle.h"

namespace {

using gameflow_test::FakeMenu;

struct Watch {
    glm::vec3 atCountdown{0.0f};
    float movedWhileStanding = 0.0f;
    int progressBackwards = 0;  // sensor progress going down without a lap
    int32_t lastProgress = 0;
    int32_t lastLap = 0;
};

class OpponentsRace : public gameflow_test::GameFlowFixture {
protected:
    OpponentsRace() : physics_(*engine_), input_(std::make_unique<LineFollowingPhone>()) {
        engine_->addSystem(input_);
        engine_->addSystem(runtime_);
        game::registerGameContent();
        // A race interface the scene builder finds at once, so the countdown starts without its wait.
        engine::SceneRegistry::add("Race-UI", [](engine::Scene& scene) { scene.createObject("RaceUI"); });
    }
    ~OpponentsRace() override {
        engine_->removeSystem(runtime_);
        engine_->removeSystem(input_);
    }

    Race* race() {
        auto* controller = engine_->findComponent<RaceController>();
        return controller ? controller->GetCurrentRace() : nullptr;
    }
    static EnemyControlKi* opponentCar(const RaceParticipant& p) { return dynamic_cast<EnemyControlKi*>(p.vehicle.get()); }

    // Races for `seconds` of game time (or until everyone is home) and watches every opponent.
    std::map<int32_t, Watch> drive(AvailableMaps map, AvailableKis ki, double seconds, bool untilAllFinished = false) {
        FakeMenu menu;
        menu.settings.gameMode = GameMode::VERSUS;
        menu.settings.selectedMap = map;
        menu.settings.kiType = ki;
        menu.settings.numberOfLaps = 3;
        flow().OnLeavingMenu(menu);
        std::map<int32_t, Watch> watches;
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            engine_->runFrame();
            Race* r = race();
            if (!r) continue;
            bool allHome = !r->Participants().empty();
            for (const auto& p : r->Participants()) allHome = allHome && p->raceState == RaceParticipant::State::IN_FINISH;
            if (untilAllFinished && allHome) break;
            for (const auto& p : r->Participants()) {
                EnemyControlKi* car = opponentCar(*p);
                if (!car || !car->IsSetUp()) continue;
                Watch& w = watches[p->ID];
                const glm::vec3 at = car->rigidbody->position();
                if (car->mode == VehicleMode::STANDING) {
                    // Horizontally: the car settles onto the road from its slot's height first.
                    if (w.atCountdown == glm::vec3(0.0f)) w.atCountdown = at;
                    const glm::vec2 moved(at.x - w.atCountdown.x, at.z - w.atCountdown.z);
                    w.movedWhileStanding = std::max(w.movedWhileStanding, glm::length(moved));
                }
                if (p->checkPointProgress < w.lastProgress && p->lap_official == w.lastLap) ++w.progressBackwards;
                w.lastProgress = p->checkPointProgress;
                w.lastLap = p->lap_official;
            }
        }
        return watches;
    }

    engine::PhysicsWorld physics_;
    engine::Input input_;
    engine::AgentRuntime runtime_;
};

TEST_F(OpponentsRace, FiveOpponentsLapTheOvalAfterTheCountdown) {
    const auto watches = drive(AvailableMaps::Map_004, AvailableKis::HARD, 110.0);
    Race* r = race();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(watches.size(), 5u) << "not every opponent was built";
    for (const auto& p : r->Participants()) {
        EnemyControlKi* car = opponentCar(*p);
        if (!car) continue;
        SCOPED_TRACE("opponent " + std::to_string(p->ID));
        const Watch& w = watches.at(p->ID);
        EXPECT_LT(w.movedWhileStanding, 0.5f) << "moved during the countdown";
        EXPECT_EQ(w.progressBackwards, 0);
        // Lap 1 begins at the first crossing of the start line; 2 means one whole lap.
        EXPECT_GE(p->lap_official, 2) << "did not finish a lap of the oval in 110 s";
        EXPECT_EQ(car->object().layer(), engine::Layers::require("Enemy"));
        // The level's tuning with its random factor of 0.93-1.02.
        const float hardTop = Vehicle::LoadSpecificationRaw(KIDatabase::GetSpecsFolderName(AvailableKis::HARD)).Unpack().maxSpeedForward;
        const float factor = car->specsOriginal.maxSpeedForward / hardTop;
        EXPECT_GE(factor, 0.93f - 1e-4f);
        EXPECT_LT(factor, 1.02f + 1e-4f);
        auto* agent = car->kiSystem->findChild("AV8_ML-Wrapper")->getComponent<MainKiInference>();
        ASSERT_NE(agent->behaviourParameters().model(), nullptr);
        EXPECT_EQ(agent->behaviourParameters().model(), agent->Brain());
        EXPECT_GE(agent->NumberOfCheckpointsReached, 41);  // the oval's route has 41 checkpoints
    }
}

TEST_F(OpponentsRace, FiveOpponentsDriveNorthernHillsInOrder) {
    const auto watches = drive(AvailableMaps::Hills, AvailableKis::MEDIUM, 40.0);
    Race* r = race();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(watches.size(), 5u);
    for (const auto& p : r->Participants()) {
        EnemyControlKi* car = opponentCar(*p);
        if (!car) continue;
        SCOPED_TRACE("opponent " + std::to_string(p->ID));
        const Watch& w = watches.at(p->ID);
        EXPECT_LT(w.movedWhileStanding, 0.5f);
        EXPECT_EQ(w.progressBackwards, 0);
        EXPECT_GE(p->checkPointProgress + 16 * p->lap_official, 3) << "passed too few of the race's sensors";
        auto* agent = car->kiSystem->findChild("AV8_ML-Wrapper")->getComponent<MainKiInference>();
        EXPECT_GE(agent->NumberOfCheckpointsReached, 10);
    }
}

// Three laps of Northern Hills: every car gets home, none of them with its lap count thrown back
// (a sensor crossed beside it, or a respawn past one, would restart it and the car would never finish).
TEST_F(OpponentsRace, AllSixFinishThreeLapsOfNorthernHills) {
    const auto watches = drive(AvailableMaps::Hills, AvailableKis::HARD, 700.0, true);
    Race* r = race();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Participants().size(), 6u);
    for (const auto& p : r->Participants()) {
        SCOPED_TRACE("participant " + std::to_string(p->ID));
        EXPECT_EQ(p->raceState, RaceParticipant::State::IN_FINISH);
        EXPECT_EQ(p->lap_official, 4);  // three whole laps after the first crossing of the start line
        EXPECT_GT(p->raceTime, 0);
        if (opponentCar(*p)) {
            EXPECT_EQ(watches.at(p->ID).progressBackwards, 0);
        }
    }
}

}  // namespace
