// Free driving over Bluetooth: the limits of the single-player exploration race.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

// The constructor is private, so code outside the class gets a race through the static factories.
class MultiplayerExplorationRace : public Race {
public:
    static std::unique_ptr<MultiplayerExplorationRace> GenerateFromRaceBuildInformation(
        RaceControllerHooks* raceController, const RaceBuildInformation& raceBuildInformation,
        const std::vector<GameParticipant>& gameParticipants);
    static std::unique_ptr<MultiplayerExplorationRace> GenerateNew(int32_t expectedPlayerCount);
    static int32_t GenerateID();
    // Sets the flag along with the number, because 0 is both the default and a possible id;
    // idWasSet alone tells the two apart. Writing id directly leaves the flag false.
    void SetID(int32_t raceId) {
        id = raceId;
        idWasSet = true;
    }

    bool idWasSet = false;
    int32_t id = 0;

private:
    MultiplayerExplorationRace() = default;
};
