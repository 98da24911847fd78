/*
 * Feeds a printer the growing result lists of a race in progress and compares everything it wrote
 * to a temporary file, down to spacing and numbering.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/ResultsTextPrinter.h"
#include "RaceTestSupport.h"

namespace {

// Rewinding is needed because the printer leaves the position at the end, and C requires
// repositioning between writing and reading one stream. Keeping c an int tells EOF from a 0xFF
// byte.
std::string readAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(ResultsTextPrinterTest, ParticipantsStillOutFollowTheFinishersInTheSameNumbering) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ResultsTextPrinter printer(out);
    using race_test::gameParticipant;
    printer.InitResultsTable("Race Results", RaceResultsThridColumnMode::TIMES, false);
    // The game flow refills the table every frame: a row already printed is not printed again.
    printer.AppendRaceResults({gameParticipant(3, RaceParticipantPurpose::ENEMY_SINGLE_KI)}, {61005});
    // Driver 3 comes again, so only Driver 1 is new: it gets number 2, and 70250 ms prints as
    // 70.250 s.
    printer.AppendRaceResults({gameParticipant(3, RaceParticipantPurpose::ENEMY_SINGLE_KI),
                               gameParticipant(1, RaceParticipantPurpose::ENEMY_SINGLE_KI)},
                              {61005, 70250});
    printer.AppendNotFinished({gameParticipant(0, RaceParticipantPurpose::PLAYER_SINGLE)});
    EXPECT_EQ(readAll(out),
              "Race Results\n"
              "  1. Driver 3     61.005 s\n"
              "  2. Driver 1     70.250 s\n"
              "  3. Driver 0     did not finish\n");
    EXPECT_EQ(printer.printedRows(), 3u);
    std::fclose(out);
}

}  // namespace
