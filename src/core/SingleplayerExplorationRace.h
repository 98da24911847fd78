// Free driving alone: no checkpoint counting, no wrong-way test, no ideal lines, no countdown.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class SingleplayerExplorationRace : public Race {
public:
    // Free driving: no laps, no direction, no ideal lines.
    static std::unique_ptr<SingleplayerExplorationRace> GenerateFromRaceBuildInformation(
        RaceControllerHooks* raceController, const RaceBuildInformation& raceBuildInformation,
        const std::vector<GameParticipant>& gameParticipants);
    static std::unique_ptr<SingleplayerExplorationRace> DebugGenerateFromSingleplayerMenuData(
        RaceControllerHooks* raceController);

private:
    SingleplayerExplorationRace() = default;
};
