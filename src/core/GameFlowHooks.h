// What a race asks of the game flow. The GameFlowController component implements it; the race
// finds it on the scene object named "GameFlowController", so a test scene without one races alone.
#pragma once

#include "core/RaceBuildInformation.h"

class RaceControllerHooks;

class GameFlowHooks {
public:
    virtual ~GameFlowHooks() = default;

    virtual RaceBuildInformation GetRaceBuildInformation() = 0;
    // Shows the results and pays out; called once per race, when the local player finishes.
    virtual void OnMainPlayerFinishedRace(RaceControllerHooks* raceController) = 0;
};
