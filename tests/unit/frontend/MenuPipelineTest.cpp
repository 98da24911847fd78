// The menu's singleplayer views, driven by taps: the view table, the paths forward and back,
// the first view per game-flow state, restored choices and their fallbacks, the one-time start.
#include <algorithm>

#include "core/SavingSystem.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

// Walks through the menu by tapping elements by name, or by calling its methods directly, and
// reads the outcome from the header, the list, the shown elements, the settings and the game-flow
// state. Most tests call open() first and then tap from the main menu, so each tap relies on the
// view the one before it opened. Values the menu restores while opening, such as the last choices
// or the first-start flag, have to be in the user's data before open().
class MenuPipelineTest : public MenuFixture {};

struct ViewRow {
    const char* header;
    std::vector<std::string> entries;  // empty: not checked
    bool board, settings, back, confirm, selectPanel;
};

// Each row describes the view now on screen together with the press that leads to the next row's
// view, so the order of the rows is the path itself.
TEST_F(MenuPipelineTest, VersusWalkShowsEveryViewAsTheTableSays) {
    User::Instance().settings.ownedVehicles = {AvailableVehicles::CompactRallyCar};
    open();
    // An empty entry list skips the comparison, while the last row's {""} does not: it demands
    // exactly one entry with a blank text, although the select panel is hidden there.
    const std::vector<std::pair<ViewRow, std::string>> walk = {
        {{"Main Menu", {"Singleplayer", "Multiplayer"}, false, true, false, false, true}, "Singleplayer"},
        {{"Mode", {"Versus", "Tournament"}, false, false, true, false, true}, "Versus"},
        {{"Map", {}, true, false, true, true, true}, "ConfirmButton"},
        {{"Laps", {"1", "2", "3", "4"}, true, false, true, true, true}, "ConfirmButton"},
        {{"Enemies", {"Easy", "Medium", "Hard", "Extreme", "Impossible"}, true, false, true, true, true}, "ConfirmButton"},
        {{"Car", {}, true, false, true, true, true}, "ConfirmButton"},
        {{"Color", {}, false, false, true, true, true}, "ConfirmButton"},
        {{"Ready", {""}, true, false, true, false, false}, "StartGameButton"},
    };
    for (const auto& [row, press] : walk) {
        SCOPED_TRACE(row.header);
        EXPECT_EQ(header(), row.header);
        if (!row.entries.empty()) {
            EXPECT_EQ(entries(), row.entries);
        }
        // Either board satisfies the row; the table does not say which of the two it is.
        EXPECT_EQ(shown("VehicleDescriptionBoard") || shown("SummaryBoard"), row.board);
        EXPECT_EQ(shown("SettingsButton"), row.settings);
        EXPECT_EQ(shown("BackButton"), row.back);
        EXPECT_EQ(shown("ConfirmButton"), row.confirm);
        EXPECT_EQ(shown("SelectPanel"), row.selectPanel);
        // The press comes last because it replaces the view the row describes. It is an ASSERT
        // since, after a missed tap, the remaining rows would be compared with the wrong view.
        ASSERT_TRUE(tap(press)) << press;
    }
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    // The menu went with its scene, so it cannot be asked any more (leaving once has its own test).
    EXPECT_EQ(engine().find(MenuPipeline::kObjectName), nullptr);
}

TEST_F(MenuPipelineTest, LapsViewShowsAnArrowForItsEmptyConfirmText) {
    open();
    tap("Singleplayer");
    tap("Versus");
    tap("ConfirmButton");
    EXPECT_EQ(header(), "Laps");
    EXPECT_EQ(list()._confirmButtonText->text(), "");
    // The shown label is never blank: the style draws an arrow for an empty confirm text.
    EXPECT_TRUE(shown("ConfirmButton/Arrow"));
}

TEST_F(MenuPipelineTest, TournamentPathAndBackPaths) {
    open();
    tap("Singleplayer");
    // A tournament skips the map and laps views and goes straight to the difficulty.
    tap("Tournament");
    EXPECT_EQ(header(), "Enemies");
    EXPECT_EQ(settings().gameMode, GameMode::TOURNAMENT);
    tap("BackButton");
    EXPECT_EQ(header(), "Mode");  // a tournament's difficulty view goes back to the mode view
    // With the mode now versus, the same difficulty view leads back to the laps view, so its way
    // back depends on the mode chosen earlier.
    tap("Versus");
    tap("ConfirmButton");  // map
    tap("ConfirmButton");  // laps
    EXPECT_EQ(header(), "Enemies");
    tap("BackButton");
    EXPECT_EQ(header(), "Laps");
    tap("BackButton");
    EXPECT_EQ(header(), "Map");
    tap("BackButton");
    EXPECT_EQ(header(), "Mode");
    tap("BackButton");
    EXPECT_EQ(header(), "Main Menu");
}

TEST_F(MenuPipelineTest, TapScrollsThenConfirmsAndChangesTheChoice) {
    open();
    tap("Singleplayer");
    tap("Versus");
    tap("ConfirmButton");  // laps view, 1 lap
    ASSERT_EQ(header(), "Laps");
    tap("3");
    EXPECT_EQ(header(), "Laps");  // the first tap only scrolls
    // The scrolling tap already stores the choice; confirming only moves on. The index counts from
    // zero, so the entry "3" is index 2.
    EXPECT_EQ(settings().numberOfLaps, 3);
    EXPECT_EQ(list().GetCurrentIndex(), 2);
    tap("3");
    EXPECT_EQ(header(), "Enemies");  // the second confirms
    EXPECT_EQ(settings().numberOfLaps, 3);
}

TEST_F(MenuPipelineTest, DirectionButtonsSetTheDirection) {
    open();
    tap("Singleplayer");
    tap("Versus");
    ASSERT_TRUE(tap("reverseDirButton"));
    EXPECT_EQ(settings().mapDirection, RaceDirection::REVERSED);
    ASSERT_TRUE(tap("normalDirButton"));
    EXPECT_EQ(settings().mapDirection, RaceDirection::NORMAL);
    tap("ConfirmButton");
    EXPECT_FALSE(shown("normalDirButton"));  // only in the track view
}

TEST_F(MenuPipelineTest, StartSavesTheSevenChoicesAndLeavesOnce) {
    open();
    // Six choices are set here and the vehicle keeps the value it had after opening; the last
    // check compares it with the same settings object.
    MenuSettings& m = settings();
    m.selectedMap = AvailableMaps::Desert;
    m.numberOfLaps = 2;
    m.kiType = AvailableKis::EASY;
    m.mapDirection = RaceDirection::REVERSED;
    m.materialOfMainPlayer = AvailabeMaterials::BLUE;
    m.gameMode = GameMode::VERSUS;
    menu().EnterMenuConfirmSingleplayer();
    frames(2);
    menu().ConfirmMenuSingleplayer();
    menu().ConfirmMenuSingleplayer();  // a double tap
    // No frame runs between the two calls, so the second one meets a menu that has begun to leave
    // but still exists.
    EXPECT_EQ(menu().LeaveCount(), 1);
    bool ok = false;
    // Reads the stored data back instead of looking at the user object in memory. Success comes
    // only through ok, so it is asserted before the fields are compared.
    const auto saved = SavingSystem::Read<UserInformation>(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(saved.lastMap, AvailableMaps::Desert);
    EXPECT_EQ(saved.lastNumberOfLaps, 2);
    EXPECT_EQ(saved.lastDirection, RaceDirection::REVERSED);
    EXPECT_EQ(saved.lastMaterial, AvailabeMaterials::BLUE);
    EXPECT_EQ(saved.lastKIDifficulty, AvailableKis::EASY);
    EXPECT_EQ(saved.lastGameMode, GameMode::VERSUS);
    EXPECT_EQ(saved.lastVehicle, m.vehicleMainPlayer);
}

TEST_F(MenuPipelineTest, RestoredChoicesThatAreNotOfferedFallBackToTheFirstEntry) {
    // The fallback works for each choice on its own: map, car and difficulty are replaced, while
    // the 3 laps are a valid value and stay.
    UserInformation& info = User::Instance().userInformation;
    info.lastMap = AvailableMaps::KiDemo;             // not ready for production
    info.lastVehicle = AvailableVehicles::KI_Car;     // not for players
    info.lastKIDifficulty = AvailableKis::NOT_SELECTED;
    info.lastNumberOfLaps = 3;
    open();
    EXPECT_EQ(settings().selectedMap, AvailableMaps::Hills);
    EXPECT_NE(settings().vehicleMainPlayer, AvailableVehicles::KI_Car);
    EXPECT_EQ(settings().kiType, AvailableKis::EASY);
    EXPECT_EQ(settings().numberOfLaps, 3);
    menu().EnterCarSelection();
    frames(2);
    // The car that replaces the refused one is not named above; index 0 shows that it is the
    // list's first.
    EXPECT_EQ(list().GetCurrentIndex(), 0);
}

TEST_F(MenuPipelineTest, FirstStartGoesToTheTutorial) {
    User::Instance().userInformation.hasPlayedBefore = false;
    open();
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::TUTORIAL);
}

TEST_F(MenuPipelineTest, ComingBackOpensTheViewOfWhereThePlayerCameFrom) {
    // Does by hand what open() does elsewhere, because this test has to choose the state in which
    // the menu scene is loaded.
    MenuScene::Register();
    flow_ = &engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    frames(1);
    for (const auto& [state, view] : std::vector<std::pair<GameFlowState, std::string>>{
             {GameFlowState::MENU_RETURNING_FROM_VERSUS, "Map"},
             {GameFlowState::MENU_RETURNING_FROM_TOURNAMENT, "Mode"},
             {GameFlowState::MENU_RETURNING_FROM_TUTORIAL, "Main Menu"}}) {
        // Every pass loads the menu scene anew with another state, and the frames let the load
        // finish before the header is read.
        flow().LoadNextMainScene(MenuScene::kSceneName, state);
        frames(4);
        EXPECT_EQ(header(), view);
    }
}

TEST_F(MenuPipelineTest, RedoTutorialAsksFirst) {
    open();
    ASSERT_TRUE(tap("RedoTutorialButton"));
    EXPECT_TRUE(shown("Do you want to redo the tutorial?"));
    tap("No");
    EXPECT_FALSE(shown("QuestionPanel"));
    EXPECT_NE(flow().GetGameFlowState(), GameFlowState::TUTORIAL);
    // Asking again after "No" also shows that the refused question can be opened a second time.
    tap("RedoTutorialButton");
    tap("Yes");
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::TUTORIAL);
}

TEST_F(MenuPipelineTest, UnknownModeIdIsRefused) {
    open();
    // The id is passed straight to the method, as no entry in the list carries it. An id the menu
    // does not know leaves the current view in place.
    menu().ConfirmModeSelection("rally");
    frames(2);
    EXPECT_EQ(header(), "Main Menu");
}

}  // namespace
}  // namespace menu_test
