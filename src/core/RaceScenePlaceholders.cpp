#include "core/RaceScenePlaceholders.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

void ResultsTablePrinter::InitResultsTable(const std::string& headerText, RaceResultsThridColumnMode, bool) {
    std::printf("%s\n", headerText.c_str());
    std::fflush(stdout);
    printed_ = 0;
    prizePrinted_ = false;
}

void ResultsTablePrinter::AppendRaceResults(const std::vector<GameParticipant>& gameParticipants,
                                            const std::vector<int64_t>& times_ms) {
    // The game flow refills the table every frame; only the lines that are new get printed.
    for (size_t i = printed_; i < gameParticipants.size() && i < times_ms.size(); ++i)
        std::printf("  %zu. %-12s %lld.%03lld s\n", i + 1, gameParticipants[i].Name().c_str(),
                    static_cast<long long>(times_ms[i] / 1000), static_cast<long long>(times_ms[i] % 1000));
    if (gameParticipants.size() > printed_) std::fflush(stdout);
    printed_ = std::max(printed_, gameParticipants.size());
}

void ResultsTablePrinter::FillRaceResultsTableFromGameParticipants(const std::vector<GameParticipant>& gameParticipants) {
    for (size_t i = 0; i < gameParticipants.size(); ++i)
        std::printf("  %zu. %-12s %d points\n", i + 1, gameParticipants[i].Name().c_str(),
                    gameParticipants[i].TotalTournamentPoints());
    std::fflush(stdout);
    printed_ = gameParticipants.size();
}

void ResultsTablePrinter::SetPriceMoney(float priceMoney, float bonus, const std::string& extra) {
    if (prizePrinted_ || priceMoney < 0.0f) return;
    prizePrinted_ = true;
    std::string text = extra;
    for (auto& c : text)
        if (c == '\n') c = ' ';
    if (bonus > 0.0f)
        std::printf("  coins: %.0f + %.0f first-victory bonus%s\n", priceMoney, bonus, text.c_str());
    else
        std::printf("  coins: %.0f%s\n", priceMoney, text.c_str());
    std::fflush(stdout);
}

void registerRaceScenePlaceholders() {
    if (!engine::SceneRegistry::has("Race-Results"))
        engine::SceneRegistry::add("Race-Results", [](engine::Scene& scene) {
            scene.createObject(ResultsTablePrinter::kObjectName).addComponent<ResultsTablePrinter>();
        });
}
