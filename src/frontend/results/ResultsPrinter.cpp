/*
 * Writes race results to standard output and remembers what has gone out since the last Header.
 * Times and Coins can therefore be called again and again with the same or growing data, and
 * Header starts a new count. Output is flushed after printing, so a reader on a pipe sees lines at
 * once.
 */
#include "frontend/results/ResultsPrinter.h"

#include <algorithm>
#include <cstdio>

void ResultsPrinter::Header(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    rows_ = 0;
    coinsPrinted_ = false;
}

void ResultsPrinter::Times(const std::vector<GameParticipant>& participants, const std::vector<int64_t>& times_ms) {
    const size_t n = std::min(participants.size(), times_ms.size());
    // Starts after the rows already printed: with two times, then three, the second call prints
    // only row 3. A time of 54640 ms reads 54.640.
    for (size_t i = rows_; i < n; ++i)
        std::printf("  %zu. %-12s %lld.%03lld s\n", i + 1, participants[i].Name().c_str(),
                    static_cast<long long>(times_ms[i] / 1000), static_cast<long long>(times_ms[i] % 1000));
    if (n > rows_) std::fflush(stdout);
    rows_ = std::max(rows_, n);
}

void ResultsPrinter::Points(const std::vector<GameParticipant>& participants) {
    for (size_t i = 0; i < participants.size(); ++i)
        std::printf("  %zu. %-12s %d points\n", i + 1, participants[i].Name().c_str(), participants[i].TotalTournamentPoints());
    std::fflush(stdout);
    rows_ = participants.size();
}

void ResultsPrinter::Coins(float priceMoney, float bonus, const std::string& extra) {
    // A negative amount prints nothing and leaves the flag unset, so a later real amount still
    // appears.
    if (coinsPrinted_ || priceMoney < 0.0f) return;
    coinsPrinted_ = true;
    std::string text = extra;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (bonus > 0.0f)
        std::printf("  coins: %.0f + %.0f first-victory bonus%s\n", priceMoney, bonus, text.c_str());
    else
        std::printf("  coins: %.0f%s\n", priceMoney, text.c_str());
    std::fflush(stdout);
}

void ResultsPrinter::NewPersonalBest() {
    std::printf("New Personal Best!\n");
    std::fflush(stdout);
}
