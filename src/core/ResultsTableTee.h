// One results table that passes every call on to two: the shown table and an echo that prints.
#pragma once

#include "core/ResultsTableView.h"

// Each override wraps its call in a lambda and hands it to each(), which runs it on the tables
// that are set. A new call on the interface needs the same kind of override here to reach both.
class ResultsTableTee : public ResultsTableView {
public:
    // Neither pointer is owned, and either may be null. Whoever sets one must clear or replace it
    // before that table is destroyed.
    ResultsTableView* shown = nullptr;
    ResultsTableView* echo = nullptr;

    void InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode mode, bool showContinueButton) override {
        each([&](ResultsTableView& t) { t.InitResultsTable(headerText, mode, showContinueButton); });
    }
    void SetContinueCallback(std::function<void()> callback) override {
        // The callback is passed on as an lvalue and not moved, because the first table would
        // otherwise leave an empty one for the second. Both tables end up with the callback bound.
        each([&](ResultsTableView& t) { t.SetContinueCallback(callback); });
    }
    void ClearResultsTable() override {
        each([](ResultsTableView& t) { t.ClearResultsTable(); });
    }
    void AppendRaceResults(const std::vector<GameParticipant>& participants, const std::vector<int64_t>& times_ms) override {
        each([&](ResultsTableView& t) { t.AppendRaceResults(participants, times_ms); });
    }
    void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& participants) override {
        each([&](ResultsTableView& t) { t.FillRaceResultsTableFromGameParticipants(participants); });
    }
    void SetPriceMoney(float priceMoney, float bonus, const std::string& extra) override {
        each([&](ResultsTableView& t) { t.SetPriceMoney(priceMoney, bonus, extra); });
    }
    void ShowPriceMoney(bool visible) override {
        each([&](ResultsTableView& t) { t.ShowPriceMoney(visible); });
    }
    void ShowContinueButton() override {
        each([](ResultsTableView& t) { t.ShowContinueButton(); });
    }
    void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation& info) override {
        each([&](ResultsTableView& t) { t.ShowOldPersonalBestSingleRace(info); });
    }
    void ShowOldPersonalBestTournament(const TournamentResultsInformation& info) override {
        each([&](ResultsTableView& t) { t.ShowOldPersonalBestTournament(info); });
    }
    void ShowNewPersonalBestText() override {
        each([](ResultsTableView& t) { t.ShowNewPersonalBestText(); });
    }
    // The base class gives this call an empty body, so without this override the code would still
    // compile and the notice would end here.
    void ShowResultNotSaved() override {
        each([](ResultsTableView& t) { t.ShowResultNotSaved(); });
    }

private:
    // The shown table is served before the echo. The callable is used up to twice, so it is called
    // as an lvalue and not forwarded.
    template <typename F>
    void each(F&& f) {
        if (shown) f(*shown);
        if (echo) f(*echo);
    }
};
