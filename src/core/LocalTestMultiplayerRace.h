// A same-phone test of a Bluetooth race.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class LocalTestMultiplayerRace : public Race {
public:
    // The Bluetooth debug data's player sending fake messages, its enemies as remote humans; 1 lap.
    static std::unique_ptr<LocalTestMultiplayerRace> GenerateFromMenuData(RaceControllerHooks* raceController);
    static std::unique_ptr<LocalTestMultiplayerRace> GenerateNew(int32_t laps, int32_t expectedPlayerCount);

private:
    LocalTestMultiplayerRace() = default;
};
