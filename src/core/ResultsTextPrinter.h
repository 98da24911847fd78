// The results as text lines on standard output: the table's header, one line per participant
// (place, name, race time or points), the coins and a new personal best. It hears whatever the
// shown results table hears (GameFlowController::SetResultsEcho), so a run prints the same lines
// whichever results scene is loaded, and a headless run can read off when a table is complete.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/ResultsTableView.h"

class ResultsTextPrinter : public ResultsTableView {
public:
    explicit ResultsTextPrinter(std::FILE* out = stdout) : out_(out) {}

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
    void ShowNewPersonalBestText() override;
    // Rows after the finishers for participants whose race was over before they got home.
    void AppendNotFinished(const std::vector<GameParticipant>& gameParticipants);

    // The header of the table being filled ("Race Results", "Tournament Score"), its rows printed
    // so far, and how many tables were started.
    const std::string& header() const { return header_; }
    size_t printedRows() const { return printed_; }
    int tablesStarted() const { return tables_; }
    // Presses the table's Continue (the game flow's callback); false when none is bound.
    bool Continue();

private:
    std::FILE* out_;
    std::function<void()> onContinue_;
    std::string header_;
    size_t printed_ = 0;
    int tables_ = 0;
    bool prizePrinted_ = false;
};
