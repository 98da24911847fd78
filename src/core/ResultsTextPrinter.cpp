/*
 * Writes the results table calls as text lines and flushes them, so a reader of the stream sees
 * them at once. InitResultsTable starts a table and resets the row count and the prize flag. The
 * row count then lets repeated calls with a growing list print only what is new, and lets the rows
 * of non-finishers continue the numbering.
 */
#include "core/ResultsTextPrinter.h"

#include <algorithm>

#include "core/GameParticipant.h"

void ResultsTextPrinter::InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode, bool) {
    std::fprintf(out_, "%s\n", headerText.c_str());
    std::fflush(out_);
    header_ = headerText;
    printed_ = 0;
    ++tables_;
    prizePrinted_ = false;
}

void ResultsTextPrinter::AppendRaceResults(const std::vector<GameParticipant>& gameParticipants,
                                           const std::vector<int64_t>& times_ms) {
    // The game flow refills the table every frame; only the lines that are new get printed.
    for (size_t i = printed_; i < gameParticipants.size() && i < times_ms.size(); ++i)
        std::fprintf(out_, "  %zu. %-12s %lld.%03lld s\n", i + 1, gameParticipants[i].Name().c_str(),
                     static_cast<long long>(times_ms[i] / 1000), static_cast<long long>(times_ms[i] % 1000));
    if (gameParticipants.size() > printed_) std::fflush(out_);
    // After two rows, a call with three participants and three times prints only the third. The
    // maximum keeps a shorter list from lowering the count and printing rows again.
    printed_ = std::max(printed_, std::min(gameParticipants.size(), times_ms.size()));
}

void ResultsTextPrinter::AppendNotFinished(const std::vector<GameParticipant>& gameParticipants) {
    // Numbering goes on from the rows already printed: after three finishers the first of these is
    // 4. Calling this twice prints the rows twice.
    for (const GameParticipant& g : gameParticipants)
        std::fprintf(out_, "  %zu. %-12s did not finish\n", ++printed_, g.Name().c_str());
    std::fflush(out_);
}

// Prints the full list on every call, unlike AppendRaceResults.
void ResultsTextPrinter::FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) {
    for (size_t i = 0; i < gameParticipants.size(); ++i)
        std::fprintf(out_, "  %zu. %-12s %d points\n", i + 1, gameParticipants[i].Name().c_str(),
                     gameParticipants[i].TotalTournamentPoints());
    std::fflush(out_);
    printed_ = gameParticipants.size();
}

void ResultsTextPrinter::SetPriceMoney(float priceMoney, float bonus, const std::string& extra) {
    // A negative amount returns before the flag is set, so a later valid amount for the same table
    // still gets its one line.
    if (prizePrinted_ || priceMoney < 0.0f) return;
    prizePrinted_ = true;
    std::string text = extra;
    // Line breaks in the extra text become spaces to keep the coins on one line.
    for (auto& c : text)
        if (c == '\n') c = ' ';
    if (bonus > 0.0f)
        std::fprintf(out_, "  coins: %.0f + %.0f first-victory bonus%s\n", priceMoney, bonus, text.c_str());
    else
        std::fprintf(out_, "  coins: %.0f%s\n", priceMoney, text.c_str());
    std::fflush(out_);
}

void ResultsTextPrinter::ShowNewPersonalBestText() {
    std::fprintf(out_, "New Personal Best!\n");
    std::fflush(out_);
}

// The binding stays after the call, so a second Continue runs the same callback again unless it
// was replaced.
bool ResultsTextPrinter::Continue() {
    if (!onContinue_) return false;
    auto callback = onContinue_;  // the callback may bind a new one
    callback();
    return true;
}
