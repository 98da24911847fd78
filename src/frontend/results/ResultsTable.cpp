/*
 * Fills and switches the results page through references to its texts, bodies and button, looked
 * up at each use; an empty one is skipped. InitResultsTable comes first: it sets the mode, empties
 * the table and drops the old continue handler. Rows are then added by one of the fill methods,
 * which choose the column and go through AddRow, where the row function creates the object and its
 * reference is kept for the next clearing. Prize money, personal best and the continue button are
 * set separately.
 */
#include "frontend/results/ResultsTable.h"

#include <algorithm>
#include <cstdio>

#include "core/SingleRaceResultsInformation.h"
#include "core/TournamentResultsInformation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "frontend/menu/MenuTexts.h"
#include "frontend/results/RaceResultsRowElement.h"
#include "opponents/KIDatabase.h"

namespace {

// At least two digits, the sign in front: -5 reads "-05".
std::string twoDigits(int64_t v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02lld", v < 0 ? "-" : "", static_cast<long long>(v < 0 ? -v : v));
    return buffer;
}

// The display name of a difficulty level by its internal name; a name no level has is shown as it is.
std::string difficultyName(const std::string& internalName) {
    for (const KiInformation& row : KIDatabase::GetAllKiInformations())
        if (row.internalName == internalName) return row.displayName;
    return internalName;
}

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

// Each part is cut off, not rounded: 83456 ms gives 1 minute, 83 - 60 = 23 seconds and 8345 - 8300
// = 45 hundredths, so "01:23,45s". A negative time carries the sign in each part that isn't zero.
std::string ResultsTable::DisplayTime(int64_t t) {
    // All 64 bits: a time past 2^31 ms keeps its hundredths right.
    const int64_t m = t / 60000, s = t / 1000 - 60 * m, h = t / 10 - 100 * (t / 1000);
    return twoDigits(m) + ":" + twoDigits(s) + "," + twoDigits(h) + "s";
}

std::string ResultsTable::PlacePoints(size_t index) {
    return "+ " + std::to_string(index < std::size(kPointsPerPlace) ? kPointsPerPlace[index] : 0);
}

// Call this before adding rows, since a row takes the mode at the moment it is filled, and before
// setting the continue callback, since the listeners are removed here.
void ResultsTable::InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode mode, bool showContinueButton) {
    SetHeader(headerText);
    if (engine::Text* t = personalBestText.get()) t->object().setActive(false);
    raceResultsThridColumnMode = mode;
    const char* column = mode == RaceResultsThridColumnMode::POINTS ? "Points" : "Time";
    for (auto* h : {&raceResultsPointsHeaderBig, &raceResultsPointsHeaderPart1, &raceResultsPointsHeaderPart2})
        if (engine::Text* t = h->get()) t->setText(column);
    // Back to the big column, because AppendRaceResults only ever switches to the small parts.
    ShowLayout(false);
    ClearResultsTable();
    if (engine::Button* b = continueButtonRaceResults.get()) {
        b->object().setActive(showContinueButton);
        b->onClick.removeAllListeners();
    }
}

void ResultsTable::SetHeader(const std::string& headerText) {
    if (engine::Text* t = header.get()) t->setText(headerText);
}

void ResultsTable::ShowLayout(bool small) {
    setActive(resultsTableBigGO, !small);
    setActive(resultsTableSmallGO, small);
}

void ResultsTable::SetContinueButtonCallback(std::function<void()> callback) {
    engine::Button* b = continueButtonRaceResults.get();
    if (!b) return;
    // Replaces instead of adding, so setting the callback repeatedly still leaves one listener.
    b->onClick.replaceListeners([b, callback = std::move(callback)] {
        b->onClick.removeAllListeners();  // a continue fires once
        if (callback) callback();
    });
}

void ResultsTable::ClearResultsTable() {
    for (const engine::ObjectRef& row : currentRowElements)
        if (engine::SceneObject* o = row.get()) o->destroy();
    // Emptied with the objects, so the next call doesn't go over rows that are already destroyed.
    currentRowElements.clear();
}

void ResultsTable::AddRow(engine::SceneObject* body, const std::string& rank, const std::string& name,
                          const std::string& points, const std::string& time) {
    if (!body || !raceResultRowElement) return;
    RaceResultsRowElement& row = raceResultRowElement(*body);
    // Only rows listed here are removed by ClearResultsTable; one created elsewhere would stay on
    // the page.
    currentRowElements.push_back(row.object().ref());
    row.FillRowElement(rank, name, points, time, raceResultsThridColumnMode);
}

// Expects the whole list, not just new entries: places are counted from 1 on each call, so rows of
// an earlier call must be cleared first or they appear twice. If the lengths differ, the error is
// logged and the shorter one sets the number of rows.
void ResultsTable::AppendRaceResults(const std::vector<GameParticipant>& gameParticipants,
                                     const std::vector<int64_t>& times_ms) {
    const size_t n = std::min(gameParticipants.size(), times_ms.size());
    if (n != gameParticipants.size()) engine::Log::error("ResultsTable: {} participants but {} times", gameParticipants.size(), times_ms.size());
    if (n > 4) ShowLayout(true);
    for (size_t i = 0; i < n; ++i) {
        // Four participants all go to the big body. With six, indices 0 to 3 go to part 1 and 4
        // and 5 to part 2.
        engine::SceneObject* body = i > 3 ? raceResultsBodySmallPart2.get()
                                    : n > 4 ? raceResultsBodySmallPart1.get()
                                            : raceResultsBodyBig.get();
        AddRow(body, std::to_string(i + 1), gameParticipants[i].Name(), PlacePoints(i), DisplayTime(times_ms[i]));
    }
}

// Shows tournament totals, not the points for a place, and times in whole seconds: 54640 ms
// becomes "54s". The rank is the position in the list, so the caller has to sort it.
void ResultsTable::FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) {
    const int n = static_cast<int>(gameParticipants.size());
    std::vector<int> rank;
    std::vector<std::string> names, points, times;
    for (int i = 0; i < n; ++i) {
        const GameParticipant& p = gameParticipants[static_cast<size_t>(i)];
        rank.push_back(i + 1);
        names.push_back(p.Name());
        points.push_back(std::to_string(p.TotalTournamentPoints()));
        times.push_back(std::to_string(p.TimeOfLastRace() / 1000) + "s");
    }
    FillRaceResultsTableComplete(n, rank, names, points, times);
}

void ResultsTable::FillRaceResultsTableComplete(int numberOfParticipants, const std::vector<int>& rank,
                                                const std::vector<std::string>& names,
                                                const std::vector<std::string>& points,
                                                const std::vector<std::string>& times) {
    // A negative count is treated as zero; cast directly, it would become a huge size.
    const size_t n = static_cast<size_t>(std::max(numberOfParticipants, 0));
    ShowLayout(n > 4);
    if (n != names.size() || n != rank.size() || n != points.size())
        engine::Log::error("The length of one of the arrays doesnt match the number of participants");
    // Rows stop at the shortest array: nothing is read past an end.
    const size_t rows = std::min({n, rank.size(), names.size(), points.size(), times.size()});
    for (size_t i = 0; i < rows; ++i) {
        // The column follows the announced count n, as the layout above does, not the number of
        // rows that can be filled. Otherwise short arrays could put rows into the hidden group.
        engine::SceneObject* body = n <= 4 ? raceResultsBodyBig.get()
                                    : i <= 3 ? raceResultsBodySmallPart1.get()
                                             : raceResultsBodySmallPart2.get();
        AddRow(body, std::to_string(rank[i]), names[i], points[i], times[i]);
    }
}

void ResultsTable::SetPriceMoney(float p, float b, const std::string& extra) {
    engine::Text* t = prizeMoneyText.get();
    if (!t) return;
    // Written as a negation so that NaN lands here too, along with negative amounts. Zero counts
    // as earned and reads "0 Coins".
    if (!(p >= 0.0f))
        t->setText("No price money earned");
    else if (b > 0.0f)
        t->setText("Your price money: " + MenuTexts::Number(p) + " Coins\nBonus for first victory: " + MenuTexts::Number(b) +
                   " Coins" + extra);
    else
        t->setText("Your price money: " + MenuTexts::Number(p) + " Coins" + extra);
}

void ResultsTable::ShowPriceMoney(bool visible) {
    if (engine::Text* t = prizeMoneyText.get()) t->object().setActive(visible);
}

void ResultsTable::ShowContinueButton() {
    if (engine::Button* b = continueButtonRaceResults.get()) b->object().setActive(true);
}

// Shared by all messages in this text, so a later one replaces the earlier. It also makes the text
// visible, which InitResultsTable had hidden.
void ResultsTable::ShowPersonalBest(const std::string& text) {
    engine::Text* t = personalBestText.get();
    if (!t) return;
    t->object().setActive(true);
    t->setText(text);
}

void ResultsTable::ShowOldPersonalBestSingleRace(const SingleRaceResultsInformation& r) {
    ShowPersonalBest("Personal Best (Mode " + difficultyName(r.KiInternalName()) + ") " + std::to_string(r.Rank()) + ".");
}

void ResultsTable::ShowOldPersonalBestTournament(const TournamentResultsInformation& r) {
    ShowPersonalBest("Personal Best for Tournament (Mode " + difficultyName(r.KiInternalName()) + ") " +
                     std::to_string(r.Rank()) + ".");
}

void ResultsTable::ShowNewPersonalBestText() {
    ShowPersonalBest("New Personal Best!");
}

void ResultsTable::ShowResultNotSaved() { ShowPersonalBest("Your result could not be saved"); }

void ResultsTable::MoveElementsFromBigTableToSmallPart1() {
    engine::SceneObject* big = raceResultsBodyBig.get();
    engine::SceneObject* part1 = raceResultsBodySmallPart1.get();
    if (!big || !part1) return;
    // The children are copied first because setParent changes the list being walked. The rows
    // remain in currentRowElements, so clearing still finds them under the new parent.
    std::vector<engine::SceneObject*> children;
    for (const auto& child : big->children()) children.push_back(child.get());
    for (engine::SceneObject* child : children) child->setParent(part1);
}
