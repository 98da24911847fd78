// The test race of the opponent test scene.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class LocalTestKIRace : public Race {
public:
    // The Bluetooth debug data's player (when there is one) and its enemies as computer opponents;
    // laps from the debug race settings, which must be set.
    static std::unique_ptr<LocalTestKIRace> GenerateFromMenuData(RaceControllerHooks* raceController);
    // An empty race; the expected player count is not used.
    static std::unique_ptr<LocalTestKIRace> GenerateNew(int32_t laps, int32_t expectedPlayerCount);

private:
    LocalTestKIRace() = default;
};
