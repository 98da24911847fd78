// A race against computer opponents: a versus race or a tournament race.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class SingleplayerRace : public Race {
public:
    // One participant per game participant; the track's ideal lines are drawn for debugging.
    static std::unique_ptr<SingleplayerRace> GenerateFromRaceBuildInformation(
        RaceControllerHooks* raceController, const RaceBuildInformation& raceBuildInformation,
        const std::vector<GameParticipant>& gameParticipants);
    // The test scenes' single-player debug data: 10 laps.
    static std::unique_ptr<SingleplayerRace> DebugGenerateFromSingleplayerMenuData(RaceControllerHooks* raceController);

private:
    SingleplayerRace() = default;
};
