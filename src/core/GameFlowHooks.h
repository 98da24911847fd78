// What a race asks of the game flow. The GameFlowController component implements it; the race
// finds it on the scene object named "GameFlowController", so a test scene without one races alone.
#pragma once

#include <vector>

#include "core/GameParticipant.h"
#include "core/RaceBuildInformation.h"

class RaceControllerHooks;

class GameFlowHooks {
public:
    virtual ~GameFlowHooks() = default;

    virtual RaceBuildInformation GetRaceBuildInformation() = 0;
    // The participants of the current game, in creation order; the race controller builds the race from them.
    virtual const std::vector<GameParticipant>& GetGameParticipants() const = 0;
    // Shows the results and pays out; called once per race, when the local player finishes.
    virtual void OnMainPlayerFinishedRace(RaceControllerHooks* raceController) = 0;
    // The race controller's quit: back to the menu.
    virtual void LeaveGameHardExit() = 0;
    // The race controller's restart: the same track again, participants and points kept.
    virtual void RestartRace() = 0;
};
