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
    // `count` (1 to 6) rule-based test drivers (PLAYER_ENEMY_TEST, IDs 0..count-1, BLUE, the offered
    // cars in catalogue order) and no player; the settings as GenerateFromMenuData. Its build loads
    // the track's route checkpoints, which only these drivers read.
    static std::unique_ptr<LocalTestKIRace> GenerateWithTestDrivers(RaceControllerHooks* raceController, int32_t count);
    // An empty race; the expected player count is not used.
    static std::unique_ptr<LocalTestKIRace> GenerateNew(int32_t laps, int32_t expectedPlayerCount);

    bool withTestDrivers = false;

private:
    LocalTestKIRace() = default;
};
