// The menu's two-phone views over the in-memory link pair: this menu is one phone, the test plays
// the other through the pair's second endpoint. Both paths forward and back, the handshake in
// either order, the leave questions, the views after a race, and the faults: the empty device
// list, the failed connection, the stale price, the server's car, the newest message, the names.
#include <string>
#include <vector>

#include "engine/link/MemoryLinkPair.h"
#include "frontend/menu/InfoPanel.h"
#include "frontend/showroom/ShowroomScenes.h"
#include "vehicles/VehicleDatabase.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnection.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/MenuSettingsTransfer.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

using MessageStructs::Keys;
using MessageStructs::MenuSettingsTransfer;

// Plays one phone through the real menu and the other by hand. The first endpoint of the pair is
// installed as the Bluetooth plug-in, so taps in the menu drive the real connection code, while
// tests act on the second endpoint through peer(). Messages cross only as frames run, so a test
// sends or taps, lets some seconds pass, and then reads the header, the panel text, the settings,
// the log or peerInbox(). pairAsServer() and pairAsClientByDiscovery() bring the menu to the first
// view after connecting in either role.
class MenuPairingTest : public MenuFixture {
protected:
    MenuPairingTest() {
        // The plug-in is set before the connector is reset, so the next connector starts out on
        // this test's endpoint and not on one left by an earlier test.
        BluetoothAPI::SetPluginInstance(pair.first());
        Connectivity::BluetoothConnector::ResetInstance();
        engine::Log::setCapture([this](engine::LogLevel, const std::string& line) { logs.push_back(line); });
        // The name is what the other phone should receive. Both cars the tests choose are owned,
        // so the car view lets them be confirmed.
        User::Instance().settings.username = "Ana";
        User::Instance().settings.ownedVehicles = {AvailableVehicles::CompactRallyCar, AvailableVehicles::SmallBus};
    }
    ~MenuPairingTest() override {
        // Every task that runs a connector routine stops before the connector goes.
        for (BluetoothConnection* link : engine().findComponents<BluetoothConnection>()) engine().stopTasksOf(*link);
        // The link object may be switched off by the end of a test, and a plain find would miss
        // it.
        if (auto* object = engine().findIncludingInactive(BluetoothConnection::kObjectName)) object->destroy();
        for (MenuPipeline* m : engine().findComponents<MenuPipeline>()) engine().stopTasksOf(*m);
        // Gives the destruction a frame to take place while the connector and the plug-in are
        // still there.
        engine().runFrame();
        // The capture writes into logs, which is destroyed with this class, and the plug-in
        // pointer below refers to pair, which goes the same way. Both are taken back before that
        // happens.
        engine::Log::setCapture({});
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }

    // Scrolls the entry into the middle (a tap on the middle one would confirm it).
    void choose(const std::string& entry) {
        // Taps only if another entry is in the middle. The caller confirms separately.
        if (list().Entry(list().GetCurrentIndex()).text1->text() != entry) tap(entry);
        ASSERT_EQ(list().Entry(list().GetCurrentIndex()).text1->text(), entry);
    }
    // Headless frames are 0.02 s, so a second is 50 frames. Adding 0.5 rounds to the nearest
    // frame: 2.5 s gives 125.
    void seconds(double s) { frames(static_cast<int>(s * 50.0 + 0.5)); }
    engine::link::MemoryLinkEndpoint& peer() { return *pair.second(); }
    // Also finds the link object while it is switched off, and returns null as long as there is
    // none. linkSwitchedOn() tells the two states apart from a link in use.
    BluetoothConnection* link() {
        auto* object = engine().findIncludingInactive(BluetoothConnection::kObjectName);
        return object ? object->getComponent<BluetoothConnection>() : nullptr;
    }
    bool linkSwitchedOn() { return link() != nullptr && link()->isActiveAndEnabled(); }
    // The text of the message panel on screen, with or without its button.
    std::string panelText() {
        // The panel has one text object for the layout with a button and one for the layout
        // without; the first one found active is read.
        for (const char* name : {"InfoText", "InfoTextWithoutButton"})
            if (auto* o = engine().find(name)) return o->getComponent<engine::Text>()->text();
        return "<none>";
    }
    std::string mainLabel() { return engine().findComponent<VehicleShworoomTextController>()->vehicleTextMainPlayer->text(); }
    std::string enemyLabel() { return engine().findComponent<VehicleShworoomTextController>()->vehicleTextEnemy->text(); }
    // Counts lines of any log level since the test began, so a test that expects one more compares
    // with the total so far.
    int logged(const std::string& part) const {
        int n = 0;
        for (const auto& line : logs) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    // The other phone's side.
    void peerSends(Keys key, const MenuSettingsTransfer& record) {
        // The key byte goes in front of the record, the layout peerInbox() takes apart again. The
        // menu sees the message only once later frames have run.
        peer().sendMessage(MessageProcessingUtils::AppendKey(MessageStructs::keyByte(key),
                                                             MessageProcessingUtils::ConvertStructToByteArray(record)));
    }
    // Every menu record the other phone has received so far, in order, with its key.
    std::vector<std::pair<int, MenuSettingsTransfer>>& peerInbox() {
        for (const auto& m : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(peer().fetchMessages())) {
            const int key = MessageProcessingUtils::GetKeyFromMessage(m);
            // Only keys 6 to 8 carry a menu record. Other traffic on the link has other contents
            // and must not be read as one.
            if (key >= 6 && key <= 8)
                inbox_.push_back({key, MessageProcessingUtils::ConvertByteArrayToStruct<MenuSettingsTransfer>(
                                           MessageProcessingUtils::SplitKeyFromMessage(m))});
        }
        return inbox_;
    }
    // Counts from the start of the test or from the last time the inbox was cleared.
    int peerGot(Keys key) {
        int n = 0;
        for (const auto& [k, r] : peerInbox()) n += k == MessageStructs::keyByte(key) ? 1 : 0;
        return n;
    }
    // Null if no such record has come. The pointer leads into inbox_, and a later fetch may move
    // its elements, so a record needed for longer has to be copied.
    const MenuSettingsTransfer* peerLast(Keys key) {
        const MenuSettingsTransfer* last = nullptr;
        for (const auto& [k, r] : peerInbox())
            if (k == MessageStructs::keyByte(key)) last = &r;
        return last;
    }
    MenuSettingsTransfer otherPhone(AvailableVehicles car, AvailabeMaterials paint, const std::string& name,
                                    AvailableMaps map = AvailableMaps::Hills) {
        // A sender describes itself as the main player; the receiving menu stores the same fields
        // as its multiplayer enemy. Fields not set here keep the defaults of MenuSettings.
        MenuSettings s(name);
        s.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
        s.vehicleMainPlayer = car;
        s.materialOfMainPlayer = paint;
        s.selectedMap = map;
        return MenuSettingsTransfer(s);
    }

    // This menu as Player 1, with the other phone connected: on the mode view.
    void pairAsServer() {
        open();
        ASSERT_TRUE(tap("Multiplayer"));
        ASSERT_TRUE(tap("Player 1"));
        ASSERT_EQ(header(), "Connect");
        ASSERT_TRUE(tap("Make Visible"));
        // The peer acts as the client and opens the connection, while the menu is the side that
        // waits.
        ASSERT_TRUE(peer().connectToDevice(pair.first()->address(), 1));
        ASSERT_TRUE(peer().isConnected());
        // The connection is up at once on the peer's side, but the menu notices it only in its own
        // frames and then changes the view.
        seconds(2.5);
        ASSERT_EQ(header(), "Mode");
    }
    // This menu as Player 2, found the server by discovery and connected: on the car view.
    void pairAsClientByDiscovery() {
        // The peer has its server open and is visible before the search starts, so the search can
        // find it and the connection has something to reach.
        peer().buildServer();
        peer().makeDeviceVisible();
        open();
        ASSERT_TRUE(tap("Multiplayer"));
        ASSERT_TRUE(tap("Player 2"));
        ASSERT_EQ(header(), "Connect");
        ASSERT_TRUE(tap("Search"));
        ASSERT_EQ(header(), "Discovery");
        seconds(1.0);
        ASSERT_EQ(entries(), std::vector<std::string>{"Memory Phone B"});
        ASSERT_TRUE(tap("ConfirmButton"));
        EXPECT_EQ(panelText(), "Trying to connect to Device Memory Phone B.");
        // Long enough for the connection, which the peer must have before it can start the clock
        // synchronisation.
        seconds(0.5);
        ASSERT_TRUE(peer().isConnected());
        // As the server, the peer starts the synchronisation. In pairAsServer() the menu is the
        // server, so the test makes no such call there.
        peer().syncTime();
        seconds(2.5);
        ASSERT_EQ(header(), "Car");
    }

    engine::link::MemoryLinkPair pair;
    std::vector<std::string> logs;
    std::vector<std::pair<int, MenuSettingsTransfer>> inbox_;
};

TEST_F(MenuPairingTest, ThePlayerViewExplainsAndLeadsToEitherRole) {
    open();
    tap("Multiplayer");
    EXPECT_EQ(header(), "Player");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Player 1", "Player 2"}));
    EXPECT_EQ(panelText(),
              "The Multiplayer works via Bluetooth. You need one friend next to you with the game installed on his device. "
              "One has to select Player 1, the other Player 2");
    EXPECT_FALSE(shown("InfoButton"));
    // Reaching the player view alone does not start the link; choosing a role does.
    EXPECT_FALSE(linkSwitchedOn());
    EXPECT_EQ(logged("Connect and scan permissions granted"), 0);
    tap("Player 1");
    EXPECT_EQ(logged("Connect and scan permissions granted"), 1) << "the desktop grants both at once";
    EXPECT_EQ(header(), "Connect");
    EXPECT_EQ(entries(), std::vector<std::string>{"Waiting..."});
    EXPECT_EQ(panelText(), "Please make your device visible to help the other player find you.");
    EXPECT_TRUE(linkSwitchedOn());
    EXPECT_EQ(settings().playerSelection, PlayerSelection::PLAYER1);
    // The two name labels: this device's own name over this car, the role over the other.
    EXPECT_EQ(mainLabel(), "Memory Phone A");
    tap("Make Visible");
    EXPECT_FALSE(shown("InfoPanel"));
    // The peer searches from its side, so this checks the effect of the button and not merely that
    // its panel closed.
    peer().discoverNewDevices();
    EXPECT_FALSE(peer().getNewDiscoveredDevices().empty()) << "Make Visible lets the other phone find this one";
    tap("BackButton");
    EXPECT_EQ(header(), "Player");
    EXPECT_FALSE(linkSwitchedOn()) << "backing out switches the link off";
    tap("Player 2");
    EXPECT_EQ(header(), "Connect");
    EXPECT_EQ(settings().playerSelection, PlayerSelection::PLAYER2);
    EXPECT_EQ(panelText(), "Select previously connected devices on the left, or search for new devices.");
    tap("BackButton");
    EXPECT_EQ(header(), "Player");
    EXPECT_FALSE(linkSwitchedOn());
    tap("BackButton");
    EXPECT_EQ(header(), "Main Menu");
}

TEST_F(MenuPairingTest, AnEmptyDeviceListOffersNothingAndConfirmDoesNothing) {
    open();
    tap("Multiplayer");
    tap("Player 2");
    // The entry is a placeholder text with no device behind it, so confirming it must not start a
    // connection.
    EXPECT_EQ(entries(), std::vector<std::string>{"No paired devices"});
    menu().ConfirmBluetoothConnect();  // would have read past an empty list
    // The call above skips the button; this takes the player's way. Both must leave the view and
    // its panel as they were.
    tap("ConfirmButton");
    frames(5);
    EXPECT_EQ(header(), "Connect");
    EXPECT_EQ(panelText(), "Select previously connected devices on the left, or search for new devices.");
}

TEST_F(MenuPairingTest, AFailedConnectionSaysSoAndLeadsBackToTheList) {
    pair.pair();  // the other phone is listed from an earlier game, but has no server open now
    open();
    tap("Multiplayer");
    tap("Player 2");
    ASSERT_EQ(entries(), std::vector<std::string>{"Memory Phone B"});
    tap("ConfirmButton");
    EXPECT_EQ(panelText(), "Trying to connect to Device Memory Phone B.");
    // The attempt has to give up by itself within these 800 frames.
    seconds(16.0);
    EXPECT_EQ(logged("Connection Failed"), 1);
    EXPECT_EQ(panelText(), "Could not connect to Device Memory Phone B.");
    tap("InfoButton");  // "Back"
    EXPECT_EQ(header(), "Connect");
    EXPECT_EQ(entries(), std::vector<std::string>{"Memory Phone B"});
    // Now the other phone is there: the same entry connects.
    peer().buildServer();
    // A failed attempt must leave the menu able to try again from the same entry, without a new
    // search.
    tap("ConfirmButton");
    peer().syncTime();
    seconds(2.5);
    EXPECT_EQ(header(), "Car");
}

TEST_F(MenuPairingTest, DiscoveryEndsWithTheRestartPanelAndBackLeadsToTheList) {
    open();
    tap("Multiplayer");
    tap("Player 2");
    tap("Search");
    EXPECT_EQ(header(), "Discovery");
    EXPECT_EQ(entries(), std::vector<std::string>{"Searching..."});
    EXPECT_EQ(panelText(), "Searching...");
    menu().ConfirmDiscovery();  // nothing found yet: nothing to connect to
    seconds(15.5);
    EXPECT_EQ(panelText(), "To Restart Discovery Of New Devices Press Restart");
    // The peer becomes visible only after the first search has run out, so that search had nothing
    // to find and the restarted one does.
    peer().makeDeviceVisible();
    tap("Restart");
    EXPECT_EQ(panelText(), "Searching...");
    seconds(1.0);
    EXPECT_EQ(entries(), std::vector<std::string>{"Memory Phone B"});
    tap("BackButton");
    EXPECT_EQ(header(), "Connect");
    // The permission view: shown when discovery is not allowed yet; the desktop allows it, so the
    // wait goes on to the discovery at once.
    menu().EnterAllowBluetoothDiscovery();
    EXPECT_EQ(header(), "Allow Discovery");
    EXPECT_EQ(panelText(),
              "Because of a new Policy of Google we need a location permission in order to discover new bluetooth "
              "devices. Please confirm this in the following dialog ");
    seconds(0.2);
    EXPECT_EQ(header(), "Discovery");
}

TEST_F(MenuPairingTest, TheServerChoosesItsCarWaitsForTheSyncAndStartsOnTheClientsAnswer) {
    pair.setLatencyMs(1000);  // the clock synchronisation takes 10 s
    pairAsServer();
    EXPECT_EQ(logged("Successfully connected in Menu.  I am the Server. Loading Client Waiting Page"), 1);
    // With the price at 0, the 400 checked further down can only come from this race.
    settings().price = 0.0f;  // a fresh start: no difficulty view has set a price
    tap("Versus");
    ASSERT_EQ(header(), "Map");
    // The map is chosen by its display name, so the test does not depend on its place in the list.
    choose(MapDatabase::GetMapInformation(AvailableMaps::Hills).mapDisplayName);
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Laps");
    tap("ConfirmButton");  // 1 lap
    EXPECT_EQ(header(), "Car") << "both players choose their own car";
    tap("BackButton");
    EXPECT_EQ(header(), "Mode");
    tap("Versus");
    // Going back to the mode view means passing the map and laps again; these two confirm them.
    tap("ConfirmButton");
    tap("ConfirmButton");
    choose(VehicleDatabase::GetVehicleInformation(AvailableVehicles::SmallBus).vehicleDisplayName);
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Color");
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Ready");
    EXPECT_EQ(panelText(),
              "Time between your devices is beeing synced.This will take only a few seconds. You can start the game as "
              "soon as it is completed");
    tap("BackButton");
    EXPECT_EQ(header(), "Color") << "back from the ready view leads to the paint";
    // The synchronisation finishes while the paint view is open. Its result must be remembered
    // without putting the ready panel over a view it does not belong to.
    seconds(12.0);
    EXPECT_NE(panelText(), "As soon as you press ready you can't make changes anymore. The game will start as soon as "
                           "Player 2 also presses ready")
        << "the ready panel belongs to the ready view alone";
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Ready");
    // The ready text is there straight away, as the synchronisation was completed in the meantime.
    EXPECT_EQ(panelText(), "As soon as you press ready you can't make changes anymore. The game will start as soon as "
                           "Player 2 also presses ready");
    // The key-6 exchange ran meanwhile and carried this phone's choices.
    seconds(1.0);
    // The exchange repeats for as long as the menus are connected, so several records must have
    // come by now. The exact number depends on timing, hence a lower limit.
    EXPECT_GE(peerGot(Keys::EXCHANGE_MENU_SETTINGS), 4);
    EXPECT_EQ(peerLast(Keys::EXCHANGE_MENU_SETTINGS)->vehicleMainPlayer, static_cast<int>(AvailableVehicles::SmallBus));
    tap("InfoButton");  // "Ready"
    EXPECT_EQ(panelText(), "Waiting for Player 2 to start the game...");
    EXPECT_FALSE(shown("BackButton"));
    // The ready message needs the 1 s of latency to arrive. It must have been sent once only,
    // unlike the repeated exchange.
    seconds(1.5);
    ASSERT_EQ(peerGot(Keys::READY_TO_LOAD_MAP_SERVER), 1);
    // Copied, because peerLast() points into a list that later fetches extend.
    const MenuSettingsTransfer ready = *peerLast(Keys::READY_TO_LOAD_MAP_SERVER);
    EXPECT_EQ(ready.nameOfMainPlayer, "Ana");
    EXPECT_EQ(ready.selectedMap, static_cast<int>(AvailableMaps::Hills));
    EXPECT_EQ(ready.numberOfLaps, 1);
    EXPECT_FLOAT_EQ(settings().price, 400.0f) << "Hills x 1 lap x no opponents";
    // Pressing ready alone does not start the race: the state stays put until the client's answer
    // arrives.
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::MENU_FIRST_GAME_START);
    peerSends(Keys::READY_TO_LOAD_MAP_CLIENT, otherPhone(AvailableVehicles::CompactRallyCar, AvailabeMaterials::BLUE, "Bo"));
    // One second for the latency and another for the menu to handle the answer.
    seconds(2.0);
    EXPECT_EQ(logged("Server: Received Client Menu Data'"), 1);
    // What the peer sent as its own car, paint and name arrives as this menu's enemy.
    EXPECT_EQ(settings().vehicleMultiplayerEnemy, AvailableVehicles::CompactRallyCar);
    EXPECT_EQ(settings().materialOfMultiplayerEnemy, AvailabeMaterials::BLUE);
    EXPECT_EQ(settings().nameOfMultiplayerEnemy.value_or(""), "Bo");
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
}

// The client reaches its ready view before or after the server's ready message.
class ClientHandshakeOrder : public MenuPairingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClientHandshakeOrder, StartGameAppearsOnceBothAreThere) {
    const bool serverFirst = GetParam();
    settings().price = 0.0f;
    pairAsClientByDiscovery();
    EXPECT_EQ(logged("Successfully connected in Menu.  I am the Client. Loading Client Waiting Page"), 1);
    // The name holds an escape character and a line break. Both are dropped on receipt and the
    // printable rest stays, so "Bo[2J" is expected below.
    MenuSettings server("Bo\x1b[2J\n");
    server.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
    server.gameMode = GameMode::VERSUS;
    server.selectedMap = AvailableMaps::Hills;
    server.numberOfLaps = 1;
    server.vehicleMainPlayer = AvailableVehicles::SmallBus;
    server.materialOfMainPlayer = AvailabeMaterials::BLUE;
    server.nameOfMainPlayer = "Bo\x1b[2J\n";
    // Here the server's message comes while the client is still on the car view. It must be kept
    // until the ready view opens, as it is not sent again.
    if (serverFirst) {
        peerSends(Keys::READY_TO_LOAD_MAP_SERVER, MenuSettingsTransfer(server));
        seconds(0.5);
    }
    tap("ConfirmButton");  // car
    tap("ConfirmButton");  // paint
    ASSERT_EQ(header(), "Ready");
    // In the other order the ready view is already open, so it has to change by itself, without
    // another tap.
    if (!serverFirst) {
        EXPECT_EQ(panelText(), "As soon as Player 1 presses Ready you can start the game");
        EXPECT_FALSE(shown("Start Game"));
        peerSends(Keys::READY_TO_LOAD_MAP_SERVER, MenuSettingsTransfer(server));
        seconds(0.5);
    }
    EXPECT_EQ(panelText(), "Player 1 is now ready, please press the Button below to start the Game");
    EXPECT_EQ(settings().selectedMap, AvailableMaps::Hills);
    EXPECT_EQ(settings().vehicleMultiplayerEnemy, AvailableVehicles::SmallBus);
    EXPECT_EQ(settings().nameOfMultiplayerEnemy.value_or(""), "Bo[2J") << "control characters dropped";
    // The client never saw the map or lap view; the price is worked out from the server's map and
    // laps and matches what the server gets for the same race.
    EXPECT_FLOAT_EQ(settings().price, 400.0f);
    ASSERT_TRUE(tap("Start Game"));
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    // Exactly one answer goes back, and it is what lets the server start, as the server test shows
    // from the other side.
    ASSERT_EQ(peerGot(Keys::READY_TO_LOAD_MAP_CLIENT), 1);
    EXPECT_EQ(peerLast(Keys::READY_TO_LOAD_MAP_CLIENT)->nameOfMainPlayer, "Ana");
    EXPECT_EQ(peerLast(Keys::READY_TO_LOAD_MAP_CLIENT)->vehicleMainPlayer,
              static_cast<int>(AvailableVehicles::CompactRallyCar));
}

// Bool() runs the test with false and with true, so both orders are covered.
INSTANTIATE_TEST_SUITE_P(EitherOrder, ClientHandshakeOrder, ::testing::Bool());

// A linked tournament pays nobody: neither phone may carry the price of an earlier game into it
// (the client never passes the difficulty view; the server's sets a singleplayer price).
TEST_F(MenuPairingTest, ALinkedTournamentHoldsNoPriceOnTheServer) {
    pairAsServer();
    // Set after pairing and before the mode is chosen, so the old price is still there when the
    // tournament's views run.
    settings().price = 400.0f;  // the versus race before
    tap("Tournament");
    ASSERT_EQ(header(), "Enemies");
    // Confirms the number of enemies, the view that would set a singleplayer price.
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Car");
    tap("ConfirmButton");
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Ready");
    // Leaves time for the synchronisation to finish, so that the button on the panel is the ready
    // button.
    seconds(1.0);
    tap("InfoButton");  // "Ready"
    ASSERT_EQ(panelText(), "Waiting for Player 2 to start the game...");
    EXPECT_FLOAT_EQ(settings().price, 0.0f);
}

TEST_F(MenuPairingTest, ALinkedTournamentHoldsNoPriceOnTheClient) {
    // The client passes no view that sets a price, so only the server's ready message can clear
    // this one.
    settings().price = 400.0f;  // the versus race before
    pairAsClientByDiscovery();
    MenuSettings server("Bo");
    server.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
    // The mode is what matters here; map and laps keep their defaults.
    server.gameMode = GameMode::TOURNAMENT;
    peerSends(Keys::READY_TO_LOAD_MAP_SERVER, MenuSettingsTransfer(server));
    seconds(0.5);
    tap("ConfirmButton");  // car
    tap("ConfirmButton");  // paint
    ASSERT_EQ(panelText(), "Player 1 is now ready, please press the Button below to start the Game");
    EXPECT_EQ(settings().gameMode, GameMode::TOURNAMENT);
    EXPECT_FLOAT_EQ(settings().price, 0.0f);
}

TEST_F(MenuPairingTest, TheClientFollowsTheNewestMenuMessage) {
    ShowroomScenes::Register();  // the real showrooms behind the menu
    pairAsClientByDiscovery();
    // The showroom shown before any message, checked so that its replacement further down means
    // something.
    ASSERT_TRUE(engine().scenes().isLoaded("Alpha_Map_005_Showroom"));
    tap("BackButton");
    EXPECT_TRUE(shown("You are about loose the Bluetooth Connection.\nDo you want to leave?"));
    // Answering "No" must keep both the view and the connection, which the messages below need.
    tap("No");
    EXPECT_EQ(header(), "Car");
    // Two messages in one fetch: the newer one's track, direction and car are shown.
    peerSends(Keys::EXCHANGE_MENU_SETTINGS, otherPhone(AvailableVehicles::SmallBus, AvailabeMaterials::BLUE, "Old"));
    MenuSettingsTransfer newer = otherPhone(AvailableVehicles::CompactRallyCar, AvailabeMaterials::GOLD, "Bo\tB",
                                            AvailableMaps::Desert);
    newer.mapDirection = RaceDirection::REVERSED;
    // No frame runs between the two sends, so the menu finds both messages together and has to
    // prefer the later one.
    peerSends(Keys::EXCHANGE_MENU_SETTINGS, newer);
    seconds(0.5);
    EXPECT_EQ(menu().nextShowroomMap, AvailableMaps::Desert);
    EXPECT_EQ(settings().mapDirection, RaceDirection::REVERSED);
    // The showroom behind the client's menu is the server's track, with its reverse signs up.
    EXPECT_TRUE(engine().scenes().isLoaded("Alpha_Map_006_Showroom"));
    EXPECT_FALSE(engine().scenes().isLoaded("Alpha_Map_005_Showroom"));
    EXPECT_NE(engine().find(ShowroomScenes::kReverseSignsName), nullptr);
    // The name was sent with a tab in it, which is dropped like other control characters.
    EXPECT_EQ(enemyLabel(), "BoB");
    EXPECT_EQ(mainLabel(), "Ana");
    EXPECT_EQ(logged("Client is not supposed to be in GameMode Slection View"), 0);
    // These steps belong to the server, so they are called directly. As client the menu logs one
    // line for each and stays on the car view.
    menu().BackGameMode();
    EXPECT_EQ(logged("Client is not supposed to be in GameMode Slection View"), 1);
    menu().ConfirmLapSelection(0);
    EXPECT_EQ(logged("Client is not supposed to select a map"), 1);
    EXPECT_EQ(header(), "Car");
}

TEST_F(MenuPairingTest, BothLeaveQuestionsRestartTheLinkAndANewConnectionComesBack) {
    pairAsServer();
    tap("BackButton");
    EXPECT_TRUE(shown("You're about to loose the Bluetooth Connection.\nDo you want to leave?"));
    tap("No");
    EXPECT_EQ(header(), "Mode");
    tap("BackButton");
    tap("Yes");
    EXPECT_EQ(header(), "Connect");
    // Leaving from the mode view restarts the link instead of switching it off, so the menu waits
    // for a new connection at once.
    EXPECT_TRUE(linkSwitchedOn());
    EXPECT_FALSE(link()->Connected());
    EXPECT_FALSE(peer().isConnected());
    EXPECT_EQ(panelText(), "Please make your device visible to help the other player find you.");
    // The peer already has the address, so no search is needed. That the call succeeds shows that
    // the menu's server is open again.
    ASSERT_TRUE(peer().connectToDevice(pair.first()->address(), 1));
    seconds(2.5);
    EXPECT_EQ(header(), "Mode");
}

TEST_F(MenuPairingTest, TheClientsLeaveQuestionReturnsToTheListAndReconnects) {
    pairAsClientByDiscovery();
    tap("BackButton");
    tap("Yes");
    EXPECT_EQ(header(), "Connect");
    EXPECT_FALSE(link()->Connected());
    EXPECT_FALSE(peer().isConnected());
    // The list comes from the devices paired earlier, so the client can reconnect without another
    // discovery.
    ASSERT_EQ(entries(), std::vector<std::string>{"Memory Phone B"}) << "paired by the first connection";
    // A connection needs an open server on the other side; without one the attempt fails, as
    // AFailedConnectionSaysSoAndLeadsBackToTheList shows.
    peer().buildServer();
    tap("ConfirmButton");
    peer().syncTime();
    seconds(2.5);
    EXPECT_EQ(header(), "Car");
}

TEST_F(MenuPairingTest, AfterALinkedRaceEachPhoneReturnsToItsViewAndTheExchangeResumes) {
    // The game flow loads the menu by scene name further down, so that scene has to be registered
    // first.
    MenuScene::Register();
    pairAsServer();
    tap("Versus");
    // Four confirmations in a row accept the defaults for map, laps, car and paint.
    tap("ConfirmButton");
    tap("ConfirmButton");
    tap("ConfirmButton");
    tap("ConfirmButton");
    ASSERT_EQ(header(), "Ready");
    tap("InfoButton");  // "Ready"
    peerSends(Keys::READY_TO_LOAD_MAP_CLIENT, otherPhone(AvailableVehicles::SmallBus, AvailabeMaterials::BLUE, "Bo"));
    seconds(1.0);
    ASSERT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    // Records from before the race are dropped, so the count below shows that the exchange has
    // started again.
    peerInbox().clear();
    // The race is over: the game flow brings the menu back.
    flow().LoadNextMainScene(MenuScene::kSceneName, GameFlowState::MENU_RETURNING_FROM_VERSUS);
    seconds(1.0);
    // After a versus race the server chooses the next map; after a tournament it goes back to the
    // mode.
    EXPECT_EQ(header(), "Map");
    EXPECT_GE(peerGot(Keys::EXCHANGE_MENU_SETTINGS), 1);
    flow().LoadNextMainScene(MenuScene::kSceneName, GameFlowState::MENU_RETURNING_FROM_TOURNAMENT);
    seconds(1.0);
    EXPECT_EQ(header(), "Mode");
    // The same link as the other phone: the client's views.
    settings().playerSelection = PlayerSelection::PLAYER2;
    flow().LoadNextMainScene(MenuScene::kSceneName, GameFlowState::MENU_RETURNING_FROM_TOURNAMENT);
    seconds(1.0);
    EXPECT_EQ(header(), "Car");
    flow().LoadNextMainScene(MenuScene::kSceneName, GameFlowState::MENU_RETURNING_FROM_VERSUS);
    seconds(1.0);
    // After a versus race the client has nothing to choose before the server does, so it waits on
    // the ready view.
    EXPECT_EQ(header(), "Ready");
    // The client waits for a new ready message; the button to start comes only with the one sent
    // next.
    EXPECT_EQ(panelText(), "As soon as Player 1 presses Ready you can start the game");
    peerSends(Keys::READY_TO_LOAD_MAP_SERVER, otherPhone(AvailableVehicles::SmallBus, AvailabeMaterials::BLUE, "Bo"));
    seconds(0.5);
    EXPECT_EQ(panelText(), "Player 1 is now ready, please press the Button below to start the Game");
}

}  // namespace
}  // namespace menu_test
