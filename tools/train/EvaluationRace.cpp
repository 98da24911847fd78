/*
 * Stages a one-car race in the given world and times its laps. RunRaceTrial loads the track's
 * scene, steps the world frame by frame until the race's car is set up, lets the plan's callback
 * adjust it once, and feeds the official lap number to RaceLapClock until enough laps are timed or
 * the lap limit passes.
 */
#include "train/EvaluationRace.h"

#include "core/GameMode.h"
#include "core/MapDatabase.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "vehicles/Vehicle.h"

namespace train {

// A lap is timed from one rise of the lap number to the next, starting at lap 2 as lap 1 is the
// out-lap: 2 at 40 s and 3 at 100 s record 60 s. A drop counts as a restart and discards the
// running lap.
void RaceLapClock::Observe(int32_t lapOfficial, double now) {
    if (lapOfficial < lastLap_) {
        ++restarts_;
        timing_ = false;
    } else if (lapOfficial > lastLap_) {
        if (timing_) lapTimes_.push_back(now - lapStarted_);
        timing_ = lapOfficial >= 2;
        lapStarted_ = now;
    }
    lastLap_ = lapOfficial;
}

RaceTrialLaps RunRaceTrial(engine::Engine& world, const RaceTrialPlan& plan) {
    // Alone on the grid's first slot; the race's own length: the out-lap and the timed laps.
    const GameParticipant driver(0, "Evaluated", plan.purpose, plan.vehicle, AvailabeMaterials::BLUE, 0);
    const RaceBuildInformation information(SingleMultiPlayerMode::Singleplayer, plan.timedLaps + 1, GameMode::VERSUS,
                                           plan.track.direction, plan.track.map, plan.level);
    engine::SceneObject& flow = world.scenes().persistentScene().createObject("GameFlowController");
    flow.addComponent<EvaluationGameFlow>(information, std::vector<GameParticipant>{driver});
    world.scenes().load(MapDatabase::GetSceneName(plan.track.map));

    RaceTrialLaps result;
    RaceLapClock clock;
    bool ready = false;
    while (static_cast<int>(clock.LapTimes().size()) < plan.timedLaps) {
        world.runFrame();
        const double now = world.time().fixedTime;
        if (clock.SinceLapStart(now) > plan.lapLimit_s) break;  // also bounds the wait for the race and its car
        auto* controller = world.findComponent<RaceController>();
        Race* race = controller ? controller->GetCurrentRace() : nullptr;
        if (!race || race->Participants().empty()) continue;
        RaceParticipant& own = *race->Participants().front();
        auto* car = dynamic_cast<Vehicle*>(own.vehicle.get());
        if (!car || !car->IsSetUp()) continue;
        if (!ready) {
            ready = true;
            result.carBuilt = true;
            clock.Start(now);
            if (plan.onCarReady) plan.onCarReady(*car);
        }
        // Repeated after each frame with a ready car, to keep catch-up and items out of the solo
        // lap times.
        race->catchingUpEnabled = false;
        own.currentItemReadyForUse = ItemType::NONE;
        clock.Observe(own.lap_official, now);
    }
    result.lapTimes_s = clock.LapTimes();
    result.lapRestarts = clock.Restarts();
    result.finished = static_cast<int>(result.lapTimes_s.size()) >= plan.timedLaps;
    return result;
}

}  // namespace train
