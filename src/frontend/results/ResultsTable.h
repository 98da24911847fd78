// The results page on "RaceResultsCanvas": rank, name and times or points per participant, the
// prize money, the personal best and the continue button. Up to four rows in one big column,
// more in two parts (rows 1-4, then the rest). The game flow fills it (and echoes the same calls
// to its text printer, which is what a headless run shows).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ResultsTableView.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class RaceResultsRowElement;

class ResultsTable : public engine::Component, public ResultsTableView {
public:
    static constexpr const char* kObjectName = "RaceResultsCanvas";
    static constexpr int kPointsPerPlace[8] = {10, 8, 6, 4, 3, 2, 1, 0};

    // "{0:D2}:{1:D2},{2:D2}s": minutes, seconds, hundredths of a time in ms.
    static std::string DisplayTime(int64_t t_ms);
    // "+ 10" for first place ... "+ 0" from the eighth place on.
    static std::string PlacePoints(size_t index);

    engine::ComponentRef<engine::Text> header, personalBestText, prizeMoneyText;
    engine::ObjectRef resultsTableBigGO, resultsTableSmallGO;
    engine::ObjectRef raceResultsBodyBig, raceResultsBodySmallPart1, raceResultsBodySmallPart2;
    engine::ComponentRef<engine::Text> raceResultsPointsHeaderBig, raceResultsPointsHeaderPart1,
        raceResultsPointsHeaderPart2;
    // Makes one row under the given body.
    std::function<RaceResultsRowElement&(engine::SceneObject& body)> raceResultRowElement;
    engine::ComponentRef<engine::Button> continueButtonRaceResults;
    RaceResultsThridColumnMode raceResultsThridColumnMode = RaceResultsThridColumnMode::TIMES;
    std::vector<engine::ObjectRef> currentRowElements;

    void InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode mode, bool showContinueButton) override;
    void SetContinueCallback(std::function<void()> callback) override { SetContinueButtonCallback(std::move(callback)); }
    void SetContinueButtonCallback(std::function<void()> callback);
    void ClearResultsTable() override;
    void AppendRaceResults(const std::vector<GameParticipant>& gameParticipants, const std::vector<int64_t>& times_ms) override;
    void FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) override;
    void FillRaceResultsTableComplete(int numberOfParticipants, const std::vector<int>& rank,
                                      const std::vector<std::string>& names, const std::vector<std::string>& points,
                                      const std::vector<std::string>& times);
    void SetPriceMoney(float priceMoney, float bonus, const std::string& extra) override;
    void ShowPriceMoney(bool visible) override;
    void ShowContinueButton() override;
    void ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation& raceInfo) override;
    void ShowOldPersonalBestTournament(const TournamentResultsInformation& raceInfo) override;
    void ShowNewPersonalBestText() override;
    void ShowResultNotSaved() override;
    void SetHeader(const std::string& headerText);
    void MoveElementsFromBigTableToSmallPart1();

private:
    void ShowLayout(bool small);
    void AddRow(engine::SceneObject* body, const std::string& rank, const std::string& name, const std::string& points,
                const std::string& time);
    void ShowPersonalBest(const std::string& text);
};
