// Stand-ins for the race interface ("Race-UI") and the results scene ("Race-Results") until the
// front end registers the real ones: the race interface's hooks do nothing (so the countdown starts
// at once instead of after the scene builder's wait runs out), and the results table shows nothing
// (the app prints the results of every run through the game flow's results echo).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/RaceUiHooks.h"
#include "core/ResultsTableView.h"

class RaceUiPlaceholder : public RaceUiHooks {
public:
    void ShowCountdown(int64_t) override {}
    void ShowInfoText(const std::string&) override {}
    void HideRaceUi() override {}
    void ShowRaceUi() override {}
    void SetOnScreenControls() override {}
};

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

// Registers both stand-ins unless the scenes are already registered.
void registerRaceScenePlaceholders();
