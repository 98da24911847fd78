// The guided tutorial race.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class TutorialRace : public Race {
public:
    // One player (ID 0, rally car, red, grid slot 8), 100 laps on Hills, normal direction.
    static std::unique_ptr<TutorialRace> GenerateNew(RaceControllerHooks* raceController);

private:
    TutorialRace() = default;
};
