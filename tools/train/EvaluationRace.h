// One car alone on a track's own race scene, built and counted as a race does it: the scene
// builder puts the car on the first grid slot (an opponent with its routes and supervisor), the
// race's checkpoint sensors count its laps. A stand-in game flow answers the race's questions.
#pragma once

#include <functional>
#include <vector>

#include "core/GameFlowHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Component.h"
#include "train/TrackEpisodes.h"

class Vehicle;

namespace train {

// The game flow of an evaluation race: one participant, the requested track, laps and level; no
// results, no quitting, no restarting.
class EvaluationGameFlow : public engine::Component, public GameFlowHooks {
public:
    EvaluationGameFlow(RaceBuildInformation information, std::vector<GameParticipant> participants)
        : information_(information), participants_(std::move(participants)) {}

    RaceBuildInformation GetRaceBuildInformation() override { return information_; }
    const std::vector<GameParticipant>& GetGameParticipants() const override { return participants_; }
    void OnMainPlayerFinishedRace(RaceControllerHooks*) override {}
    void LeaveGameHardExit() override {}
    void RestartRace() override {}

private:
    RaceBuildInformation information_;
    std::vector<GameParticipant> participants_;
};

// Lap times read from the race's own lap count, as it is seen frame by frame: lap 1 begins at the
// first crossing of the start line, the out-lap ends when lap 2 begins, and every later increase
// ends a timed lap. The lap rule puts a car that crossed the start line with a sensor of the lap
// missed back to lap 1: that is a restart, and the lap under way is not timed.
class RaceLapClock {
public:
    void Start(double now) { lapStarted_ = now; }
    void Observe(int32_t lapOfficial, double now);
    const std::vector<double>& LapTimes() const { return lapTimes_; }
    int Restarts() const { return restarts_; }
    // Game seconds since the lap under way (or the out-lap, or the start) began.
    double SinceLapStart(double now) const { return now - lapStarted_; }

private:
    std::vector<double> lapTimes_;
    int restarts_ = 0;
    int32_t lastLap_ = 0;
    bool timing_ = false;  // the lap under way began at a lap change the race counted since the last restart
    double lapStarted_ = 0.0;
};

struct RaceTrialPlan {
    TrackDirection track;
    AvailableKis level = AvailableKis::HARD;  // the opponents' level the race builder applies
    AvailableVehicles vehicle = AvailableVehicles::CompactRallyCar;
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::ENEMY_SINGLE_KI;
    int timedLaps = 1;
    double lapLimit_s = 180.0;  // game time a lap may take before the trial is given up
    // Called once, on the first frame the car is set up, before it may drive.
    std::function<void(Vehicle&)> onCarReady;
};

struct RaceTrialLaps {
    std::vector<double> lapTimes_s;  // the timed laps finished, in game seconds
    bool finished = false;           // every timed lap
    int lapRestarts = 0;  // RaceLapClock's restarts
    bool carBuilt = false;
};

// Runs the race in `world` (the race scene must be loadable there): an out-lap from the grid,
// then plan.timedLaps laps, each from one crossing of the start line to the next as the race
// counts them. Catch-up is off and the car never holds an item.
RaceTrialLaps RunRaceTrial(engine::Engine& world, const RaceTrialPlan& plan);

}  // namespace train
