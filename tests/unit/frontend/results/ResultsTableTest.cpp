// The results table on its real layout, headless: big and small layouts, the row values, display
// times, prize and personal-best texts, the standings, a continue that fires once, mismatched
// arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SingleRaceResultsInformation.h"
#include "core/TournamentResultsInformation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/results/RaceResultsRowElement.h"
#include "opponents/KIDatabase.h"
#include "frontend/results/RaceResultsScene.h"
#include "frontend/results/ResultsTable.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/frontend/raceui/RaceUiTestSupport.h"

namespace {

using Mode = RaceResultsThridColumnMode;
using raceui_test::ErrorLines;

// Loads the results scene into a headless engine, fills the table through its public methods and
// reads the outcome back from the Text components in the scene. Each fixture test gets its own
// engine, but the scene registry outlives it, so the constructor and destructor must add and
// remove the scene name in pairs. Most tests call InitResultsTable first, which sets the header,
// the third column's mode and whether continue is offered, then fill rows and compare them as
// joined strings. DisplayTime and PlacePoints need no scene and are tested without the fixture.
class ResultsTableTest : public ::testing::Test {
protected:
    ResultsTableTest() {
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
        // The name has to be registered before load can find it, and the frame is run before the
        // lookup so that the scene is in place. The result of find is used unchecked, so a missing
        // table object would crash here.
        engine::SceneRegistry::add("ResultsTableTest", [](engine::Scene& s) { RaceResultsScene::Build(s); });
        engine_->scenes().load("ResultsTableTest");
        engine_->runFrame();
        table = engine_->find(ResultsTable::kObjectName)->getComponent<ResultsTable>();
    }
    ~ResultsTableTest() override {
        // The engine goes first, while its scene is still registered. Removing the name afterwards
        // lets the next test's constructor add it again.
        engine_.reset();
        engine::SceneRegistry::remove("ResultsTableTest");
    }

    static std::vector<GameParticipant> field(int n) {
        std::vector<GameParticipant> list;
        for (int i = 0; i < n; ++i) list.push_back(race_test::gameParticipant(i, RaceParticipant::Purpose::ENEMY_SINGLE_KI));
        return list;
    }
    // The rows under a body, top to bottom: "rank|name|third".
    std::vector<std::string> rowsUnder(const char* part) {
        std::vector<std::string> rows;
        // Looks among inactive objects too, because the layout not in use is switched off. With
        // five rows, BigPart is read while ResultsTableBig is inactive.
        engine::SceneObject* body = engine_->findIncludingInactive(part)->findChild("Body");
        for (const auto& child : body->children()) {
            // A cleared row can still be among the children, marked as destroyed. Counting it
            // would mix old rows into the result of a refill.
            if (child->isDestroyed()) continue;
            auto* row = child->getComponent<RaceResultsRowElement>();
            rows.push_back(row->rankText->text() + "|" + row->nameText->text() + "|" + row->pointsAndTimesText->text());
        }
        return rows;
    }
    // Relies on find passing over inactive objects. A name that is not in the scene also gives
    // false.
    bool active(const char* name) { return engine_->find(name) != nullptr; }
    // Works on hidden texts as well, but the object must exist and carry a Text, since neither
    // lookup is checked.
    std::string text(const char* name) { return engine_->findIncludingInactive(name)->getComponent<engine::Text>()->text(); }

    std::unique_ptr<engine::Engine> engine_;
    ResultsTable* table = nullptr;
};

TEST(ResultsTableTimes, DisplayTimeUsesMinutesSecondsAndHundredths) {
    const struct {
        int64_t t_ms;
        const char* shown;
    } cases[] = {{83456, "01:23,45s"},     {600000, "10:00,00s"},           {0, "00:00,00s"},
                 {59999, "00:59,99s"},     {10800005, "180:00,00s"},        // three hours keep counting minutes
                 {2147483648LL + 12345, "35791:35,99s"}};                    // past 2^31 ms: all 64 bits
    // Hundredths are cut off, not rounded: 83456 ms is 1 min 23 s and 456 ms, shown as 45, and
    // 59999 ms stays below a minute. The last case is 2147495993 ms, which is 35791 full minutes
    // with 35993 ms left, so 35,99.
    for (const auto& c : cases) EXPECT_EQ(ResultsTable::DisplayTime(c.t_ms), c.shown) << c.t_ms;
    // The argument counts places from zero, so 0 is the winner and 7 the eighth. An index past the
    // last place gives no points instead of failing.
    EXPECT_EQ(ResultsTable::PlacePoints(0), "+ 10");
    EXPECT_EQ(ResultsTable::PlacePoints(7), "+ 0");
    EXPECT_EQ(ResultsTable::PlacePoints(8), "+ 0");  // a ninth row
}

TEST_F(ResultsTableTest, ContinueIsHiddenUntilTheTableIsSetUp) {
    EXPECT_FALSE(active("ContinueButton")) << "a tap before the game flow binds it would be lost";
    table->InitResultsTable("Race Results", Mode::TIMES, true);
    EXPECT_TRUE(active("ContinueButton"));
}

TEST_F(ResultsTableTest, FourRowsFillTheBigLayoutFiveSplitIntoTwoParts) {
    table->InitResultsTable("Race Results", Mode::TIMES, true);
    // Four is the largest field the big layout takes. Times go in as milliseconds and come out as
    // text, and ranks are counted from 1 in the order of the list.
    table->AppendRaceResults(field(4), {83456, 84000, 90000, 600000});
    EXPECT_TRUE(active("ResultsTableBig"));
    EXPECT_FALSE(active("ResultsTableSmall"));
    EXPECT_EQ(text("ThirdColumnHeader"), "Time");
    EXPECT_EQ(rowsUnder("BigPart"), (std::vector<std::string>{"1|Driver 0|01:23,45s", "2|Driver 1|01:24,00s",
                                                               "3|Driver 2|01:30,00s", "4|Driver 3|10:00,00s"}));

    // The game flow refills the table every frame as cars come in.
    table->ClearResultsTable();
    // One row more switches the layout: the first four go to SmallPart1, and the fifth goes alone
    // to SmallPart2, where the rank carries on at 5.
    table->AppendRaceResults(field(5), {1000, 2000, 3000, 4000, 5000});
    engine_->runFrame();
    EXPECT_FALSE(active("ResultsTableBig"));
    EXPECT_TRUE(active("ResultsTableSmall"));
    EXPECT_EQ(rowsUnder("SmallPart1").size(), 4u);
    EXPECT_EQ(rowsUnder("SmallPart2"), (std::vector<std::string>{"5|Driver 4|00:05,00s"}));
    EXPECT_TRUE(rowsUnder("BigPart").empty());
}

TEST_F(ResultsTableTest, PointsModeShowsPlacePointsAndRowsPastTheEighthGetNone) {
    table->InitResultsTable("Race Results", Mode::POINTS, false);
    // In points mode the times are still passed, one for each participant, although the third
    // column shows points.
    std::vector<int64_t> times(9, 1000);
    table->AppendRaceResults(field(9), times);
    EXPECT_EQ(text("ThirdColumnHeader"), "Points");
    const auto second = rowsUnder("SmallPart2");
    // Nine rows split into four and five, so second[3] is the eighth place and second[4] the
    // ninth. The assert stops the test before those indexes could run past the end.
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(rowsUnder("SmallPart1").front(), "1|Driver 0|+ 10");
    EXPECT_EQ(second[3], "8|Driver 7|+ 0");
    EXPECT_EQ(second[4], "9|Driver 8|+ 0");
    // The false given to InitResultsTable keeps the button hidden, even with rows in the table.
    EXPECT_FALSE(active("ContinueButton"));
}

TEST_F(ResultsTableTest, PrizeAndPersonalBestTexts) {
    // A prize of -1 gives the text for no prize. The bonus line appears for 400 but not for 0 or
    // -1. The extra text is appended as it stands, so it brings its own line break, and 62.5 keeps
    // its decimal while 200 shows none.
    const struct {
        float prize, bonus;
        const char* extra;
        const char* shown;
    } cases[] = {{-1.0f, -1.0f, "", "No price money earned"},
                 {200.0f, 400.0f, "", "Your price money: 200 Coins\nBonus for first victory: 400 Coins"},
                 {100.0f, 0.0f, "\nfor 2nd place", "Your price money: 100 Coins\nfor 2nd place"},
                 {62.5f, -1.0f, "\nfor 3rd place", "Your price money: 62.5 Coins\nfor 3rd place"}};
    for (const auto& c : cases) {
        table->SetPriceMoney(c.prize, c.bonus, c.extra);
        EXPECT_EQ(text("PrizeMoneyText"), c.shown);
    }

    table->InitResultsTable("Race Results", Mode::TIMES, true);
    // Setting up the table leaves the personal best hidden until one of the Show methods below
    // supplies a text.
    EXPECT_FALSE(active("PersonalBestText"));
    const KiInformation& hard = KIDatabase::GetKiInformation(AvailableKis::HARD);
    // The result stores the level's internal name, and the table looks up the display name for it.
    // The place shown is the last argument, 2, not the 3 before the time.
    table->ShowOldPersonalBestSingleRace(SingleRaceResultsInformation("Alpha_Map_005", RaceDirection::NORMAL, hard.internalName, 3, 90000, 2));
    EXPECT_TRUE(active("PersonalBestText"));
    EXPECT_EQ(text("PersonalBestText"), "Personal Best (Mode " + hard.displayName + ") 2.");
    // A stored best of a level this build does not know shows the stored name.
    table->ShowOldPersonalBestTournament(TournamentResultsInformation(3, 1, "KI_FROM_THE_FUTURE"));
    EXPECT_EQ(text("PersonalBestText"), "Personal Best for Tournament (Mode KI_FROM_THE_FUTURE) 1.");
    table->ShowNewPersonalBestText();
    EXPECT_EQ(text("PersonalBestText"), "New Personal Best!");
}

TEST_F(ResultsTableTest, StandingsShowPointsAndTheLastRaceInWholeSeconds) {
    auto people = field(2);
    // The time is in milliseconds. 95432 becomes 95s, with the rest cut off, unlike the minutes
    // format of the race results.
    people[0].AddPointsAndSetTime(18, 95432);
    people[1].AddPointsAndSetTime(16, 99999);
    table->InitResultsTable("Tournament Score", Mode::POINTS, true);
    table->FillRaceResultsTableFromGameParticipants(people);
    EXPECT_EQ(text("Header"), "Tournament Score");
    EXPECT_EQ(rowsUnder("BigPart"), (std::vector<std::string>{"1|Driver 0|18", "2|Driver 1|16"}));
    // A row keeps its time even while points are on show, so ShowTime can swap the text without
    // refilling the table.
    auto* row = engine_->find("BigPart")->findChild("Body")->children().front()->getComponent<RaceResultsRowElement>();
    EXPECT_EQ(row->timesValue, "95s");
    row->ShowTime();
    EXPECT_EQ(row->pointsAndTimesText->text(), "95s");
}

TEST_F(ResultsTableTest, ContinueFiresOnceAndMismatchedArraysStopAtTheShortest) {
    table->InitResultsTable("Race Results", Mode::TIMES, true);
    int continued = 0;
    table->SetContinueCallback([&] { ++continued; });
    // The plain find works only because InitResultsTable was given true and the button is active.
    auto& button = *engine_->find("ContinueButton")->getComponent<engine::Button>();
    button.onClick.invoke();
    // The second click arrives without a frame in between, as a double tap might, and must not run
    // the callback again.
    button.onClick.invoke();
    EXPECT_EQ(continued, 1);

    // Has to exist before the call below, so that the error it logs is captured.
    ErrorLines errors;
    // Three participants are announced but only two names given, so two rows are built. The third
    // points and time entries are left out, and the mismatch is logged once, not per row.
    table->FillRaceResultsTableComplete(3, {1, 2, 3}, {"Ann", "Bo"}, {"10", "8", "6"}, {"1s", "2s", "3s"});
    EXPECT_EQ(errors.count("The length of one of the arrays doesnt match the number of participants"), 1);
    EXPECT_EQ(rowsUnder("BigPart"), (std::vector<std::string>{"1|Ann|1s", "2|Bo|2s"}));
}

}  // namespace
