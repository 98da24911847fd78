// Cost of the homing rocket's physics step on Northern Hills: one rocket's step (steering, the
// four sensing rays on every third step, the hit test), and a whole frame of six cars: without
// rockets (rockets:0), with six rockets homing in on their closest opponents (1, fired again as
// they explode), and with six rockets without an aim hanging in the air (2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/BezierCurve.h"
#include "core/GameBoot.h"
#include "core/GameFlowHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "vehicles/FollowRocket_Player.h"
#include "vehicles/VehicleBaseControl.h"

namespace {

// The game flow's answers for a six-car race on Northern Hills; nothing else in it acts.
class BenchGameFlow : public engine::Component, public GameFlowHooks {
public:
    BenchGameFlow() {
        for (int id = 0; id < 6; ++id)
            participants.emplace_back(id, "P" + std::to_string(id), RaceParticipantPurpose::PLAYER_SINGLE,
                                      AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, id);
    }
    RaceBuildInformation GetRaceBuildInformation() override {
        return RaceBuildInformation(SingleMultiPlayerMode::Singleplayer, 3, GameMode::VERSUS, RaceDirection::NORMAL,
                                    AvailableMaps::Hills, AvailableKis::EASY);
    }
    const std::vector<GameParticipant>& GetGameParticipants() const override { return participants; }
    void OnMainPlayerFinishedRace(RaceControllerHooks*) override {}
    void LeaveGameHardExit() override {}
    void RestartRace() override {}
    std::vector<GameParticipant> participants;
};

// Stamps the time when the rockets' group of the fixed step reaches it: one made before a rocket
// and one after it bracket that rocket's step.
class StepStamp : public engine::Component {
public:
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Rockets; }
    void onFixedStep() override { at = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point at;
};

struct HillsRace {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};

    HillsRace() {
        engine::Log::setEnabled(false);
        game::registerGameContent();
        auto& flow = engine.createObject("GameFlowController").addComponent<BenchGameFlow>();
        flow.object().keepAcrossScenes();
        engine.scenes().load("Alpha_Map_005");
        for (int frame = 0; frame < 400 && !racing(); ++frame) engine.runFrame();
        // The cars stand 25 m apart along the line, well clear of each other's rockets' 4 m.
        for (int id = 0; id < 6; ++id) place(id, 100.0f + 25.0f * static_cast<float>(id));
        engine.runFrames(5);
    }
    RaceController& controller() { return *engine.findComponent<RaceController>(); }
    Race& race() { return *controller().currentRace(); }
    bool racing() {
        auto* c = engine.findComponent<RaceController>();
        Race* r = c ? c->currentRace() : nullptr;
        if (!r || r->Participants().size() != 6) return false;
        for (const auto& p : r->Participants())
            if (!p->vehicle || p->raceState != RaceParticipant::State::IN_RACE) return false;
        return true;
    }
    void place(int id, float metres) {
        const BezierCurve& line = *race().bezierCurves.at(0);
        const glm::vec3 at = line.GetPointOnCurveAtDistanceFromStart(metres);
        const glm::vec3 d = line.GetPointOnCurveAtDistanceFromStart(metres + 2.0f) - at;
        auto* car = dynamic_cast<VehicleBaseControl*>(race().GetParticipantForID(id)->vehicle.get());
        car->Respawn(at + glm::vec3(0.0f, 0.6f, 0.0f), engine::math::lookRotation(glm::vec3(d.x, 0.0f, d.z)));
    }
    // A fresh rocket of the participant, at the closest opponent (or at nobody: it then hangs still).
    FollowRocket_Player* fire(int id, bool aimed) {
        RaceParticipant& p = *race().GetParticipantForID(id);
        p.currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
        const std::string rocketID = std::to_string(id) + "_" + std::to_string(p.nextRocketID);
        controller().ActivateItem(p);
        auto* rocket = dynamic_cast<FollowRocket_Player*>(race().GetRocket(rocketID));
        if (rocket && !aimed) rocket->SetAim(nullptr);
        return rocket;
    }
};

bool flying(const engine::ComponentRef<FollowRocket_Player>& r) { return r.get() && !r->alreadyExploded; }

void BM_OneRocketStepOnHills(benchmark::State& state) {
    HillsRace race;
    engine::ComponentRef<StepStamp> before, after;
    engine::ComponentRef<FollowRocket_Player> rocket;
    for (auto _ : state) {
        if (!flying(rocket) || rocket->GameAge_ms() > 2500) {
            state.PauseTiming();
            for (auto* o : {before.get(), after.get()})
                if (o) o->object().destroy();
            if (rocket.get()) rocket->Explode(nullptr);
            race.place(0, 100.0f);
            before = &race.engine.createObject("before").addComponent<StepStamp>();
            rocket = race.fire(0, true);
            after = &race.engine.createObject("after").addComponent<StepStamp>();
            race.engine.runFrame();  // the rocket starts
            state.ResumeTiming();
        }
        race.engine.runFrame();
        state.SetIterationTime(std::chrono::duration<double>(after->at - before->at).count());
    }
}
BENCHMARK(BM_OneRocketStepOnHills)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_SixCarsFrameOnHills(benchmark::State& state) {
    HillsRace race;
    const bool withRockets = state.range(0) != 0;
    std::vector<engine::ComponentRef<FollowRocket_Player>> rockets(6);
    for (auto _ : state) {
        if (withRockets)
            for (int id = 0; id < 6; ++id)
                if (!flying(rockets[static_cast<size_t>(id)]) || rockets[static_cast<size_t>(id)]->GameAge_ms() > 5000) {
                    state.PauseTiming();
                    rockets[static_cast<size_t>(id)] = race.fire(id, state.range(0) == 1);
                    state.ResumeTiming();
                }
        race.engine.runFrame();
    }
}
BENCHMARK(BM_SixCarsFrameOnHills)->Iterations(1500)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"rockets"})->Unit(benchmark::kMicrosecond);

}  // namespace
