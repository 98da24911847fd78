// The game flow of the opponent test race: a scene opened without the menu has no
// GameFlowController, yet the scene builder asks the game flow for the opponents' difficulty.
// This one answers from a copy of the menu's record and has no participants, results or scenes
// to change to.
#pragma once

#include <vector>

#include "core/GameFlowHooks.h"
#include "core/MenuSettings.h"

class StandaloneGameFlow : public GameFlowHooks {
public:
    explicit StandaloneGameFlow(MenuSettings currentMenuSettings);

    // VERSUS: the record's mode, laps, direction, track and difficulty; TOURNAMENT: 2 laps on the
    // first tournament track. Throws std::logic_error "This GameMode is not known" otherwise.
    RaceBuildInformation GetRaceBuildInformation() override;
    const std::vector<GameParticipant>& GetGameParticipants() const override { return gameParticipants; }
    // Logs that a test race has no results to show.
    void OnMainPlayerFinishedRace(RaceControllerHooks* raceController) override;
    // Neither is possible outside a versus or tournament race: the game flow's error is logged.
    void LeaveGameHardExit() override;
    void RestartRace() override;

    MenuSettings currentMenuSettings;

private:
    std::vector<GameParticipant> gameParticipants;
};
