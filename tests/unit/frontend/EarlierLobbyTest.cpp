// The earlier prototype's scenes end to end: the lobby's view line and its way back to the master
// menu, the lobby's ready report, and the map-testing list over the committed specifications.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "frontend/earlier/EarlierMenuScenes.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/LobbyController.h"
#include "frontend/earlier/LobbyViewInteractions.h"
#include "frontend/earlier/LobbyViewPipeline.h"
#include "frontend/earlier/MasterMenuController.h"
#include "frontend/earlier/MenuMapTestingInteraction.h"
#include "multiplayer/MessageKeys.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "scenes/TrackScenes.h"
#include "unit/multiplayer/LinkTestSupport.h"

namespace {

using engine::LogLevel;

// Drives the earlier prototype's Lobby and Menu scenes in a running engine. The fixture puts their
// recipes into the process-wide scene registry when a test begins and restores the previous
// entries when it ends. Each test loads a scene, runs a few frames so that its components start,
// then calls the button handlers directly. Results are read back from the controllers, from the
// captured log and from the bytes that reach the linked peer.
class EarlierScenes : public multiplayer_test::ConnectorFixture {
protected:
    // The registry is shared by the whole test process and other tests register their own "Menu":
    // these scenes take the names for this test only and hand back whatever stood there before.
    EarlierScenes() {
        for (const auto& [name, recipe] : earlierMenuScenes()) {
            const engine::SceneRecipe* before = engine::SceneRegistry::find(name);
            // The old recipe is copied here because the add that follows puts another under the
            // same name. A name that had none is kept as nullopt, which tells the destructor to
            // remove it instead of restoring it.
            replaced_.push_back({name, before ? std::optional<engine::SceneRecipe>(*before) : std::nullopt});
            engine::SceneRegistry::add(name, recipe);
        }
        // SceneInit is static, so a request left by another test would still stand and could open
        // the menu on a sub-menu this test did not ask for.
        InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::NONE;
    }
    ~EarlierScenes() override {
        for (auto& [name, before] : replaced_) {
            if (before) engine::SceneRegistry::add(name, std::move(*before));
            else engine::SceneRegistry::remove(name);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame();
    }
    template <class T>
    T& only() {
        T* found = engine().findComponent<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Gives "(none)" both when no menu controller exists and when it has no sub-menu open, so a
    // failed comparison prints something readable instead of following a null pointer.
    std::string shownSubMenu() {
        MasterMenuController* menu = MasterMenuController::Instance;
        engine::SceneObject* shown = menu ? menu->currentMenu.get() : nullptr;
        return shown ? shown->name() : std::string("(none)");
    }

private:
    std::vector<std::pair<std::string, std::optional<engine::SceneRecipe>>> replaced_;
};

TEST_F(EarlierScenes, LeavingTheLobbysCarViewOpensTheMultiplayerViewOnce) {
    engine().scenes().load("Lobby");
    frames(1);
    auto& pipeline = only<LobbyViewPipeline>();
    ASSERT_EQ(pipeline.Views.size(), 3u);
    // The view index follows each choice: picking a car moves 0 to 1 and picking a map moves 1 to
    // 2. ShowPreviousView then returns to 1 and the map view's Bt_goBack to 0.
    only<SelectCarViewInteraction>().Bt_selectCar("CompactRallyCar");
    EXPECT_EQ(pipeline.currentViewIndex, 1);
    only<SelectMapViewInteraction>().Bt_SelectMap("Alpha_Map_006");
    EXPECT_EQ(pipeline.currentViewIndex, 2);
    EXPECT_EQ(only<LobbyController>().lobbyInputStorage.MapName, "Alpha_Map_006");
    pipeline.ShowPreviousView();
    only<SelectMapViewInteraction>().Bt_goBack();
    ASSERT_EQ(pipeline.currentViewIndex, 0);

    // Going back from view 0 has no earlier view to show, so it leaves the lobby for the master
    // menu.
    only<SelectCarViewInteraction>().Bt_goBack();
    // The change of scene may take several frames, so this polls for at most five. The extra frame
    // afterwards lets the menu start and open its sub-menu before the name is read.
    for (int i = 0; i < 5 && !engine().scenes().isLoaded("Menu"); ++i) frames(1);
    frames(1);
    ASSERT_TRUE(engine().scenes().isLoaded("Menu"));
    EXPECT_FALSE(engine().scenes().isLoaded("Lobby"));
    EXPECT_EQ(shownSubMenu(), "MenuMultiplayer");

    // The request for the multiplayer view was used up by the first start, so loading the scene
    // again must come up on MenuMain.
    engine().scenes().load("Menu");
    frames(1);
    EXPECT_EQ(shownSubMenu(), "MenuMain") << "the next start of the master menu opens the main view";
}

TEST_F(EarlierScenes, TheLobbyReportsReadyOnlyForItsPlayerAndLoadingATrackIsGone) {
    link();
    engine().scenes().load("Lobby");
    frames(1);
    auto& lobby = only<LobbyController>();
    // With nobody registered the call returns false, logs one error and sends nothing. The empty
    // fetch below also makes sure that no earlier bytes are counted as ready reports later.
    EXPECT_FALSE(lobby.Bereit_Multiplayer()) << "no player registered";
    EXPECT_EQ(count(LogLevel::Error, "no player"), 1);
    EXPECT_TRUE(peer().fetchMessages().empty()) << "a ready report for nobody is not sent";

    lobby.lobbyInputStorage.RegisterAllPlayersFixedIDsForTestMode();
    EXPECT_TRUE(lobby.Bereit_Multiplayer());
    EXPECT_EQ(lobby.lobbyInputStorage.GetPlayer()->raceState, RaceParticipant::State::READY_TO_LOAD_MAP);
    int ready = 0;
    // The fetched bytes can hold several messages one after another, so they are split by their
    // length headers first. The first byte of each message is its key, and exactly one may be the
    // ready key.
    for (const auto& message : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(peer().fetchMessages()))
        ready += !message.empty() && message[0] == MessageStructs::keyByte(MessageStructs::Keys::READY_TO_LOAD_MAP_SERVER);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(count(LogLevel::Error, "lobby gibts nicht mehr"), 0) << "the opponent is not ready yet";
    // Our own player is already ready, so the opponent's report completes the pair and the lobby
    // tries to load the track. That attempt only logs an error, and the Lobby scene stays loaded.
    EXPECT_TRUE(lobby.Command_EnemyReadyToLoadMap());
    EXPECT_EQ(count(LogLevel::Error, "lobby gibts nicht mehr"), 1);
    EXPECT_TRUE(engine().scenes().isLoaded("Lobby"));
}

TEST_F(EarlierScenes, MapTestingListsTheCommittedTracksAndSkipsAMissingOne) {
    std::vector<std::string> paths = ScrollViewAdapter_Maps::kSpecifications;
    // The unknown path goes in at index 1, between valid ones, so the test shows that loading goes
    // on after a failure: one warning, and still four items.
    paths.insert(paths.begin() + 1, "Maps/Map_999/Specification");
    const auto items = ScrollViewAdapter_Maps::LoadItems(paths);
    EXPECT_EQ(count(LogLevel::Warning, "Maps/Map_999/Specification"), 1);
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        bool known = false;
        for (const auto& track : trackScenes()) known = known || track.sceneName == item.Identifier();
        EXPECT_TRUE(known) << item.Identifier() << " is none of the game's track scenes";
    }
    EXPECT_EQ(items[0].Identifier(), "Singleplayer_Demo_Alpha");

    engine().scenes().load("Menu");
    frames(1);
    MasterMenuController::Instance->EnterMenuMapTesting();
    // The sub-menu and its list need frames to be built before the rows can be looked up.
    frames(2);
    ASSERT_EQ(shownSubMenu(), "MenuMapTesting");
    auto& list = only<ScrollViewAdapter_Maps>();
    ASSERT_EQ(list.CurrentlyDisplayed.size(), 4u);
    engine::SceneObject* row = list.RowOf("Alpha_Map_005");
    ASSERT_NE(row, nullptr);
    auto* view = row->getComponent<View_MapSelectionButton>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SceneName(), "Alpha_Map_005");
    // Invoking the button's onClick rather than a handler also checks that the row's button was
    // wired up.
    view->button_Single.get()->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_EQ(count(LogLevel::Error, "da war früher mal lobby input storage"), 1) << "loading from here is gone";
    EXPECT_TRUE(engine().scenes().isLoaded("Menu"));
}

}  // namespace
