// The front end's flows end to end: the committed input scripts (tests/scripts) played headless
// through the built game, as a new player, a whole single-player game and a tournament of three
// races, and a button-mode player redoing the tutorial. The same scripts drive a window under Xvfb and take their screenshots there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/app/GameProcess.h"

namespace {

using app_test::slurp;
using InputScriptRuns = app_test::GameProcess;

struct Flow {
    const char* script;
    const char* flags;
    const char* storedSettings;  // the saved settings before the run; none: a new player
    std::vector<std::string> savedSettings;  // texts the saved settings must hold afterwards
    std::vector<std::string> savedResults;   // ... and the saved race results
};

TEST_F(InputScriptRuns, EveryFlowRunsToItsEndAndSavesWhatThePlayerDid) {
    const std::vector<Flow> flows = {
        // A name typed on the tutorial's first page; tilt stays the saved steering mode.
        {"new-player.script", "", nullptr, {"\"username\":\"Robin\"", "\"steeringModeSetting\":0"}, {}},
        // The music slider at a tenth; the refused purchase kept the coins until the race paid.
        {"whole-game.script", "--dev", nullptr, {"\"username\":\"Sam\"", "\"musicPercentageOfMaxVolume\":0.1"},
         {"\"raceResultsSingleRace\":[{\"rank\":"}},
        // Three races and their standings: a tournament result is stored.
        {"tournament.script", "--dev", R"({"username":"Kim"})", {"\"username\":\"Kim\""},
         {"\"raceResultsTournament\":[{\"rank\":"}},
        // Button steering kept through a tutorial that teaches tilt.
        {"button-mode-tutorial.script", "", R"({"username":"Kim","steeringModeSetting":1})",
         {"\"steeringModeSetting\":1"}, {}},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.script);
        std::filesystem::remove_all(data() / "storage");
        std::filesystem::create_directories(data() / "storage");
        if (flow.storedSettings) {
            store("UserInformation.json", R"({"hasPlayedBefore":true})");
            store("Settings.json", flow.storedSettings);
        }
        const auto r = run(std::string("--headless --seed 4 ") + flow.flags + " --input-script '" +
                           TILTRALLY_TEST_SCRIPTS + "/" + flow.script + "'");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string settings = slurp(data() / "storage" / "Settings.json");
        for (const auto& text : flow.savedSettings) EXPECT_NE(settings.find(text), std::string::npos) << text << "\n" << settings;
        const std::string results = slurp(data() / "storage" / "FastetTime.json");
        for (const auto& text : flow.savedResults) EXPECT_NE(results.find(text), std::string::npos) << text << "\n" << results;
    }
}

}  // namespace
