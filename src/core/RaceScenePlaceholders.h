// The stand-in for the results scene ("Race-Results") until the front end registers the real one:
// the results table prints each new line of the results to standard output, which is what a
// headless race shows.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/ResultsTableView.h"
#include "engine/core/Component.h"

class ResultsTablePrinter : public engine::Component, public ResultsTableView {
public:
    static constexpr const char* kObjectName = "RaceResultsCanvas";

    void InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode mode, bool showContinueButton) override;
    void SetContinueCallback(std::function<void()> callback) override { onContinue_ = std::move(callback); }
    void ClearResultsTable() override {}
    void AppendRaceResults(const std::vector<GameParticipant>& gameParticipants, const std::vector<int64_t>& times_ms) override;
    void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) override;
    void SetPriceMoney(float priceMoney, float bonus, const std::string& extra) override;
    void ShowPriceMoney(bool) override {}
    void ShowContinueButton() override {}
    void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation&) override {}
    void ShowOldPersonalBestTournament(const TournamentResultsInformation&) override {}
    void ShowNewPersonalBestText() override { std::printf("New Personal Best!\n"); }

    // Lines printed so far (the header and one per participant); the app's headless demo ends once
    // the player's line is out.
    size_t printedRows() const { return printed_; }

private:
    std::function<void()> onContinue_;
    size_t printed_ = 0;
    bool prizePrinted_ = false;
};

// Registers the stand-in unless the scene is already registered.
void registerRaceScenePlaceholders();
