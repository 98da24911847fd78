// What the game flow does with the results table of the results scene. The front end's
// `ResultsTable` component implements it; the game flow finds it on "RaceResultsCanvas".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameParticipant.h"

class SingleRaceResultsInformation;
class TournamentResultsInformation;

enum class RaceResultsThridColumnMode { TIMES = 0, POINTS = 1 };

class ResultsTableView {
public:
    virtual ~ResultsTableView() = default;

    // A fresh table; the continue callback fires at most once per binding.
    virtual void InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode mode,
                                  bool showContinueButton) = 0;
    virtual void SetContinueCallback(std::function<void()> callback) = 0;
    virtual void ClearResultsTable() = 0;
    virtual void AppendRaceResults(const std::vector<GameParticipant>& gameParticipants,
                                   const std::vector<int64_t>& times_ms) = 0;
    virtual void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) = 0;
    virtual void SetPriceMoney(float priceMoney, float bonus, const std::string& extra) = 0;
    virtual void ShowPriceMoney(bool visible) = 0;
    virtual void ShowContinueButton() = 0;
    virtual void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation& raceInfo) = 0;
    virtual void ShowOldPersonalBestTournament(const TournamentResultsInformation& raceInfo) = 0;
    virtual void ShowNewPersonalBestText() = 0;
    // The result of this race could not be saved: said where the personal best is shown, so the
    // player is not left believing it was kept. Tables without that line ignore it.
    virtual void ShowResultNotSaved() {}
};
