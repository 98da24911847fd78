// The game's command line, run as a player runs it: the built program with real arguments.
// Bad values exit 2 with one line naming the option; a display that does not answer falls back
// to a headless run; a quick race on a fresh data folder races under a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/app/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameRun;
using app_test::slurp;
using GameCommandLine = app_test::GameProcess;

TEST_F(GameCommandLine, EveryBadValueExitsTwoWithOneLineNamingTheOption) {
    struct Case {
        std::string arguments, named;
    };
    const std::vector<Case> cases = {
        {"--laps abc --race versus", "--laps"},
        {"--laps 0 --race versus", "--laps"},
        {"--laps -3 --race versus", "--laps"},
        {"--frames x", "--frames"},
        {"--frames 1.5", "--frames"},
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed abc", "--seed"},
        {"--no-such-option", "--no-such-option"},
        {"--track Hills", "--track"},  // a track without a race or a scene
        {"--race sprint", "--race"},
        {"--race versus --track Map_004", "--track"},  // not released
        {"--race versus --car KI_Car", "--car"},       // the computer's own car
        {"--race versus --paint plaid", "--paint"},
        {"--race versus --difficulty NOT_SELECTED", "--difficulty"},
        {"--race tournament --direction up", "--direction"},
        {"--screenshot a.png", "--screenshot"},  // needs --frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const GameRun r = run("--headless " + c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        const auto lines = r.errLines();
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find("tiltrally: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(GameCommandLine, ChoicesNameWhatIsOfferedAndHelpListsThemInFull) {
    const GameRun bad = run("--headless --race versus --track Nowhere");
    EXPECT_NE(bad.err.find("(one of: Hills, Port, Desert, BrisasCircuit, PellusCircuit)"), std::string::npos) << bad.err;

    const GameRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* listed :
         {"(Hills, Port, Desert, BrisasCircuit, PellusCircuit)",
          "(CompactRallyCar, LuxuryLimousine, SmallBus, Airplane, DesertBuggy, SteampunkCar, Forklift, LevitatingCar)",
          "(RED, PINK, SILVER, GOLD, YELLOW, LIME, BLACK, GREEN_DARK, BLUE, WHITE)",
          "(EASY, MEDIUM, HARD, EXTREME, IMPOSSIBLE)", "Quick race (what the menu would choose):",
          "Developer and tests:"})
        EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
    EXPECT_EQ(help.out.find("KI_Car"), std::string::npos);
}

// A display number no server listens on (none has its socket).
std::string deadDisplay() {
    for (int n = 190;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

TEST_F(GameCommandLine, ADisplayThatDoesNotAnswerRunsHeadlessWithANotice) {
    const GameRun r = run("--frames 3", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + deadDisplay());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One line for the player (a debug build's log lines and the sanitizer's notes aside).
    std::vector<std::string> said;
    for (const std::string& line : r.errLines())
        if (line.rfind("tiltrally: ", 0) == 0) said.push_back(line);
    ASSERT_EQ(said.size(), 1u) << r.err;
    EXPECT_NE(said[0].find("cannot open the display"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("running headless"), std::string::npos) << said[0];
    EXPECT_NE(r.out.find("ran 3 frames"), std::string::npos) << r.out;
}

TEST_F(GameCommandLine, AQuickRaceOnAFreshDataFolderRacesAsPlayerWithoutSavingTheName) {
    // The participants are logged when the game leaves the "menu", in the first frame.
    const GameRun r = run("--headless --log --seed 5 --race versus --frames 2");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("id: 0, name: Player, purpose: PLAYER_SINGLE"), std::string::npos) << r.err;
    const fs::path settings = data() / "storage" / "Settings.json";
    if (fs::exists(settings)) {
        EXPECT_EQ(slurp(settings).find("\"Player\""), std::string::npos);
    }
}

}  // namespace
