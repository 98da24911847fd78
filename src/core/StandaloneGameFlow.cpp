// The opponent test race's stand-in game flow.
#include "core/StandaloneGameFlow.h"

#include <stdexcept>

#include "engine/core/Log.h"

StandaloneGameFlow::StandaloneGameFlow(MenuSettings settings) : currentMenuSettings(std::move(settings)) {}

// Reads currentMenuSettings afresh on each call, so a change to that public member shows in the
// next answer.
RaceBuildInformation StandaloneGameFlow::GetRaceBuildInformation() {
    const MenuSettings& s = currentMenuSettings;
    switch (s.gameMode) {
        case GameMode::VERSUS:
            return RaceBuildInformation(s.singleMultiPlayerMode, s.numberOfLaps, GameMode::VERSUS, s.mapDirection,
                                        s.selectedMap, s.kiType);
        // The record's own lap count is ignored here. A tournament entry holds the track first and
        // the direction second, while the constructor takes them the other way round, hence
        // .second before .first.
        case GameMode::TOURNAMENT:
            return RaceBuildInformation(s.singleMultiPlayerMode, 2, GameMode::TOURNAMENT,
                                        s.tournamentMaps[0].second, s.tournamentMaps[0].first, s.kiType);
    }
    // Both cases return, so only a gameMode outside them gets here.
    throw std::logic_error("This GameMode is not known");
}

void StandaloneGameFlow::OnMainPlayerFinishedRace(RaceControllerHooks* /*raceController*/) {
    engine::Log::info("GameFlowController: Main Player Finished Game (test race, no results)");
}

// Only logs and returns normally, so the caller carries on and the scene is not changed.
void StandaloneGameFlow::LeaveGameHardExit() {
    engine::Log::error("You should not be able to leave the Game in this gameFlowState");
}

void StandaloneGameFlow::RestartRace() {
    engine::Log::error("You should not be able to restart the Game in this gameFlowState");
}
