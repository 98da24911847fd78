// The stand-in for the results scene ("Race-Results") until the front end registers the real one:
// the table shows nothing; the app prints the results of every run through the game flow's results echo.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ResultsTableView.h"
#include "engine/core/Component.h"

class ResultsTablePlaceholder : public engine::Component, public ResultsTableView {
public:
    static constexpr const char* kObjectName = "RaceResultsCanvas";

    void InitResultsTable(const std::string&, RaceResultsThridColumnMode, bool) override {}
    void SetContinueCallback(std::function<void()>) override {}
    void ClearResultsTable() override {}
    void AppendRaceResults(const std::vector<GameParticipant>&, const std::vector<int64_t>&) override {}
    void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>&) override {}
    void SetPriceMoney(float, float, const std::string&) override {}
    void ShowPriceMoney(bool) override {}
    void ShowContinueButton() override {}
    void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation&) override {}
    void ShowOldPersonalBestTournament(const TournamentResultsInformation&) override {}
    void ShowNewPersonalBestText() override {}
};

// Registers the stand-in unless the scene is already registered.
void registerRaceScenePlaceholders();
