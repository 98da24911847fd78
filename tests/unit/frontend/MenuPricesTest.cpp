// Prices, boards and purchases: the price cases of the tables, the range and summary texts, the
// number and time formats, buying with exactly enough, a refused purchase, a double tap.
#include "core/SavingSystem.h"
#include "frontend/menu/MenuPricing.h"
#include "frontend/menu/MenuTexts.h"
#include "opponents/KIDatabase.h"
#include "vehicles/VehicleDatabase.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

// Compares prices and texts with fixed expected values, first for the two formatting functions
// alone and then for the boards of an opened menu. The menu tests write the choices into
// settings(), enter a view or call a description method, and read the result through board().
// Coins and owned items live apart from these choices, in the user's settings reached through
// bank(), and a purchase changes those. Prices depend on mode, map, laps and difficulty together,
// so the choices have to be set before the view that shows them is entered.
TEST(MenuTexts, NumbersAndRaceTimes) {
    // Decimals appear only where the value has them, and negative zero must lose its sign.
    for (const auto& [value, text] : std::vector<std::pair<float, std::string>>{
             {75.0f, "75"}, {262.5f, "262.5"}, {2250.0f, "2250"}, {100000.0f, "100000"}, {0.0f, "0"}, {-0.0f, "0"}, {0.5f, "0.5"}})
        EXPECT_EQ(MenuTexts::Number(value), text) << value;
    // Hundredths are cut off, not rounded: 83456 ms is 1:23.456 and gives "1:23.45", and 59999 ms
    // stays below a minute. Minutes run on past 60, so 3725000 ms is 62 minutes and 5 seconds.
    for (const auto& [ms, text] : std::vector<std::pair<int64_t, std::string>>{
             {83456, "1:23.45"}, {3725000, "62:05.00"}, {0, "0:00.00"}, {59999, "0:59.99"}})
        EXPECT_EQ(MenuTexts::RaceTime(ms), text) << ms;
}

class MenuPricesTest : public MenuFixture {
protected:
    // The player's lasting Settings with money and owned items, not the MenuSettings that
    // settings() gives.
    Settings& bank() { return User::Instance().settings; }
    // A shown text by name or path ("SummaryBoard/PriceText"); "<hidden>" when not shown.
    std::string board(const char* part) {
        auto* rect = UiPress::findShown(engine(), ui, part);
        auto* t = rect ? rect->object().getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<hidden>";
    }
    // Goes through the map, laps and difficulty views in the order a player would, with the
    // choices already in place. The mode is left at VERSUS, so a caller that wants another mode
    // has to set it afterwards.
    void versus(AvailableMaps map, int laps, AvailableKis ki) {
        settings().gameMode = GameMode::VERSUS;
        settings().selectedMap = map;
        settings().numberOfLaps = laps;
        settings().kiType = ki;
        menu().EnterMapSelection();
        menu().EnterLapSelection();
        menu().EnterKiDificulty();
        frames(2);
    }
};

TEST_F(MenuPricesTest, PriceCases) {
    open();
    struct Case {
        GameMode mode;
        AvailableMaps map;
        int laps;
        AvailableKis ki;
        float price;
    };
    for (const Case& c : std::vector<Case>{{GameMode::VERSUS, AvailableMaps::Port, 3, AvailableKis::HARD, 2200},
                                           {GameMode::VERSUS, AvailableMaps::PellusCircuit, 1, AvailableKis::EASY, 75},
                                           {GameMode::VERSUS, AvailableMaps::Hills, 4, AvailableKis::IMPOSSIBLE, 6000},
                                           {GameMode::TOURNAMENT, AvailableMaps::Hills, 1, AvailableKis::IMPOSSIBLE, 8000},
                                           {GameMode::TOURNAMENT, AvailableMaps::Hills, 1, AvailableKis::MEDIUM, 2500}}) {
        SCOPED_TRACE(testing::Message() << enumName(c.map) << " " << c.laps << " " << enumName(c.ki));
        versus(c.map, c.laps, c.ki);
        // Set after versus(), which has just written VERSUS. The description call then works out
        // the price again under the case's own mode.
        settings().gameMode = c.mode;
        menu().SetDifficultyDescription();
        EXPECT_FLOAT_EQ(settings().price, c.price);
    }
    // The ranges of the Port case: track view 275 - 8250, laps view 550 - 6600.
    settings().gameMode = GameMode::VERSUS;
    // The laps view knows the laps but not the difficulty, so its range is narrower than the track
    // view's, where both are open. The price for HARD from the first case, 2200, lies within 550
    // to 6600.
    settings().selectedMap = AvailableMaps::Port;
    settings().numberOfLaps = 3;
    menu().EnterMapSelection();
    EXPECT_EQ(board("PriceText"), "Range: 275 - 8250 Coins");
    menu().EnterLapSelection();
    EXPECT_EQ(board("PriceText"), "Range: 550 - 6600 Coins");
    EXPECT_EQ(board("DescriptionText"), "Specify Difficulty in the next step");
    // Without a chosen difficulty both factors are 1 and leave a price as it is.
    EXPECT_FLOAT_EQ(MenuPricing::TournamentFactor(AvailableKis::NOT_SELECTED), 1.0f);
    EXPECT_FLOAT_EQ(MenuPricing::VersusFactor(AvailableKis::NOT_SELECTED), 1.0f);
}

TEST_F(MenuPricesTest, BuyingALevelWithExactlyThePriceOwnsItAndShowsTheOwnedTexts) {
    const float price = KIDatabase::GetKiInformation(AvailableKis::MEDIUM).unlockPrice;
    // Exactly the price is the lower limit at which a purchase must work, and it leaves a balance
    // of 0.
    bank().money = price;
    open();
    versus(AvailableMaps::Hills, 1, AvailableKis::MEDIUM);
    ASSERT_TRUE(shown("BuyButton"));
    EXPECT_EQ(board("PriceText"), "Difficulty level has to be unlocked for " + MenuTexts::Number(price) + " Coins");
    ASSERT_TRUE(tap("BuyButton"));
    EXPECT_EQ(bank().money, 0.0f);
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_EQ(board("DescriptionText"), "");
    // These 400 coins are the prize for winning the race, not the unlock price, which the same
    // text line showed before the purchase.
    EXPECT_EQ(board("PriceText"), "Final price money for 1st place: 400 Coins");
    EXPECT_EQ(text("MoneyText"), "Bank: 0 Coins");
    bool ok = false;
    // Loads the stored settings to prove that the purchase was saved and not only changed in
    // memory. The count of 1 also rules out a second entry for the level.
    const Settings saved = SavingSystem::Read<Settings>(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(saved.money, 0.0f);
    EXPECT_EQ(std::count(saved.ownedDifficulties.begin(), saved.ownedDifficulties.end(), AvailableKis::MEDIUM), 1);
}

TEST_F(MenuPricesTest, TooFewCoinsBuyNothingAndADoubleTapChargesOnce) {
    bank().money = 1.0f;
    open();
    // Chosen after opening, then the car view is entered so that its board and buy button belong
    // to this car.
    settings().vehicleMainPlayer = AvailableVehicles::LuxuryLimousine;
    menu().EnterCarSelection();
    frames(2);
    ASSERT_TRUE(shown("BuyButton"));
    tap("BuyButton");
    // A refused purchase takes no coins and leaves the button up for another try.
    EXPECT_EQ(bank().money, 1.0f);
    EXPECT_TRUE(shown("BuyButton"));
    bank().money = 100000.0f;
    menu().OnBuyCar();
    menu().OnBuyCar();  // the second tap of the same frame
    const auto& owned = bank().ownedVehicles;
    EXPECT_EQ(std::count(owned.begin(), owned.end(), AvailableVehicles::LuxuryLimousine), 1);
    EXPECT_EQ(board("PriceText"), "Owned");
    EXPECT_LT(bank().money, 100000.0f);
    // The car's price is not written here, so the balance after buying serves as the reference:
    // one more call for an owned car must not change it.
    const float afterOne = bank().money;
    menu().OnBuyCar();
    EXPECT_EQ(bank().money, afterOne);
}

TEST_F(MenuPricesTest, SummaryTexts) {
    open();
    settings().gameMode = GameMode::VERSUS;
    // The summary takes the price from the settings as it stands. For a versus race the first-win
    // bonus is twice the price, 600 on 300; for the tournament below it equals the price, 2500 on
    // 2500.
    settings().price = 300.0f;
    menu().EnterMenuConfirmSingleplayer();
    EXPECT_EQ(board("SummaryBoard/DescriptionText"), "No race results yet for this race setup");
    EXPECT_EQ(board("SummaryBoard/PriceText"),
              "Price money if you finish 1st: 300 Coins (+600 Coins bonus for first time win in this race setup)");
    // Direction and laps are copied from the current settings, and the ids belong to the Hills map
    // and EASY level selected below. The summary finds a result only for the same setup, so these
    // values have to agree.
    SingleRaceResultsInformation best("Alpha_Map_005", settings().mapDirection, "ki_easy", settings().numberOfLaps, 83456, 2);
    User::Instance().raceStatistics.AddRaceResultSingleRace(best);
    settings().selectedMap = AvailableMaps::Hills;
    settings().kiType = AvailableKis::EASY;
    menu().EnterMenuConfirmSingleplayer();
    EXPECT_EQ(board("SummaryBoard/DescriptionText"), "Best Rank so far: 2\nBest Time so far: 1:23.45");
    EXPECT_EQ(board("SummaryBoard/PriceText"), "Price money if you finish 1st: 300 Coins");

    settings().gameMode = GameMode::TOURNAMENT;
    settings().price = 2500.0f;
    settings().kiType = AvailableKis::MEDIUM;
    menu().EnterMenuConfirmSingleplayer();
    EXPECT_EQ(board("SummaryBoard/DescriptionText"),
              "No tournament results yet for this difficulty level.\nThe tournament will consist out of 3 races in total");
    EXPECT_EQ(board("SummaryBoard/PriceText"),
              "Price money if you finish 1st: 2500 Coins (+2500 Coins bonus for first time win)");
    // The second argument, 1, comes back as the best rank, and "ki_medium" matches the MEDIUM
    // level selected above.
    User::Instance().raceStatistics.AddRaceResultTournament(TournamentResultsInformation(3, 1, "ki_medium"));
    menu().EnterMenuConfirmSingleplayer();
    EXPECT_EQ(board("SummaryBoard/DescriptionText"),
              "Best Rank so far: 1\nAt difficulty level: Medium\nThe tournament will consist out of 3 total races");
}

TEST_F(MenuPricesTest, EveryOfferedCarHasItsShowroomDescription) {
    open();
    // Runs over the database itself, so a car added for players later is covered without a change
    // here. The text compared against is the one shown for a car without a description.
    for (const auto& row : VehicleDatabase::GetAllVehicleInformations()) {
        if (!row.availableForUser) continue;
        settings().vehicleMainPlayer = row.vehicleEnumRespresentation;
        menu().SetVehicleDescription(row);
        EXPECT_NE(board("DescriptionText"), "This car has no showroom description.") << row.vehicleInternalName;
    }
}

}  // namespace
}  // namespace menu_test
