// A race against the other phone over Bluetooth.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class MultiplayerRace : public Race {
public:
    // As the single-player race, without debug drawing.
    static std::unique_ptr<MultiplayerRace> GenerateFromRaceBuildInformation(
        RaceControllerHooks* raceController, const RaceBuildInformation& raceBuildInformation,
        const std::vector<GameParticipant>& gameParticipants);
    static std::unique_ptr<MultiplayerRace> GenerateNew(int32_t laps, int32_t expectedPlayerCount);
    // A fresh non-negative race id.
    static int32_t GenerateID();
    void SetID(int32_t raceId) { id = raceId; }

    int32_t id = 0;  // carried by every race message; messages of another race are dropped

private:
    MultiplayerRace() = default;
};
