/*
 * Runs a linked versus race start as a task spread over many frames: it fills the menu record,
 * brings up the link, waits for the clock synchronisation, swaps set-ups with the other game and
 * hands the record to the game flow. Begin creates the link object and this component and starts
 * Run, which sleeps between steps on polled conditions. AfterFrame, called by the main loop after
 * each frame, turns the shared state into an exit code: exitCode_ from Fail, lost_ from the
 * connection's callback and resultsAt_s_ from the race end.
 */
#include "LinkedRaceStart.h"

#include <cstdio>

#include "QuickRace.h"
#include "core/IRaceController.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/link/TcpLinkPlugin.h"
#include "frontend/menu/LinkedRaceSetUp.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnection.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/MenuSettingsTransfer.h"

namespace {

Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }

// Flushed at once, so a line shows while the run is still waiting, even when the output goes to a
// pipe.
void say(const std::string& line) {
    std::printf("tiltrally: %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// Options and connection are set before the task starts because Run reads both. Both objects are
// kept across scenes: the hand-over loads the race scene while Run still waits for the countdown,
// and the race needs the link.
LinkedRaceStart& LinkedRaceStart::Begin(engine::Engine& engine, const QuickRaceOptions& options) {
    auto& linkObject = engine.createObject(BluetoothConnection::kObjectName);
    linkObject.keepAcrossScenes();
    auto& connection = linkObject.addComponent<BluetoothConnection>();
    auto& object = engine.createObject("LinkedRaceStart");
    object.keepAcrossScenes();
    auto& start = object.addComponent<LinkedRaceStart>();
    start.options_ = options;
    start.connection_ = &connection;
    BluetoothConnection::SetOnConnectionLost([&start] { start.lost_ = true; });
    start.startTask(start.Run());
    return start;
}

// The callback from Begin holds a reference to this component, so it must be gone before the
// component is.
void LinkedRaceStart::onDestroy() { BluetoothConnection::SetOnConnectionLost({}); }

// The first reason stands: a later call neither prints nor changes the code. The run ends when
// AfterFrame next returns the code.
void LinkedRaceStart::Fail(const std::string& why) {
    if (exitCode_) return;
    std::fprintf(stderr, "tiltrally: %s\n", why.c_str());
    exitCode_ = kExitLinkFailed;
}

// A loss counts only until the results are in, since the other game may then leave first. Results
// at 100.0 s give exit code 0 from the first frame at or after 102.0 s.
std::optional<int> LinkedRaceStart::AfterFrame(std::optional<int> raceOver) {
    if (lost_ && !exitCode_ && !resultsAt_s_) {
        // A window shows the connection-lost page and its way back to the menu; a headless run ends.
        if (engine().options().headless) {
            Fail("connection lost");
        } else if (!lossReported_) {
            // lost_ stays set, so without lossReported_ this line would be printed on every frame.
            std::fprintf(stderr, "tiltrally: connection lost\n");
            lossReported_ = true;
        }
    }
    if (exitCode_) return exitCode_;
    if (raceOver && *raceOver != 0) return raceOver;  // the race cannot end: no reason to wait
    const double now = engine().time().unscaledTime;
    if (raceOver && !resultsAt_s_) resultsAt_s_ = now;
    // Both players are in the results; a moment more lets the other game hear this one's last report.
    if (resultsAt_s_ && now - *resultsAt_s_ >= kExitAfterResults_s) return 0;
    return std::nullopt;
}

// A player already racing counts too, in case the countdown object is gone by the time of a poll.
// While there is no controller or no race yet, the answer is false.
bool LinkedRaceStart::CountdownRuns() const {
    engine::SceneObject* holder = engine().find(IRaceController::kObjectName);
    auto* controller = holder ? holder->getComponent<RaceController>() : nullptr;
    if (controller == nullptr || controller->currentRace() == nullptr) return false;
    if (controller->Countdown() != nullptr) return true;
    const RaceParticipant* player = controller->currentRace()->FindPlayer();
    return player != nullptr && player->raceState == RaceParticipant::State::IN_RACE;
}

// The name goes into the record first, because the message is built from the record as it stands.
void LinkedRaceStart::SendOwnSetUp(MessageStructs::Keys key) {
    MenuSettings& menu = MenuSettings::Instance();
    menu.nameOfMainPlayer = playerNameForRace();
    connector().sendMessage(key, MessageStructs::MenuSettingsTransfer(menu));
}

// A given peer address skips the discovery; otherwise the first device found is taken and later
// ones are ignored. A normal return means only that the connection was asked for: Run waits for
// it, and tells a failure by exitCode_.
engine::Task LinkedRaceStart::ConnectAsClient() {
    std::string address = options_.peer.value_or("");
    if (address.empty()) {
        say("looking for a game to join (up to 15 s)");
        bool stopped = false;
        const engine::TaskHandle discovery = startTask(connector().discoverNewDevices(
            kDiscovery_s,
            [&address](const std::vector<ObjectModel::BluetoothDevice>& devices) {
                if (address.empty() && !devices.empty()) address = devices.front().mac;
            },
            [&stopped] { stopped = true; }));
        co_await engine::waitUntil([&] { return !address.empty() || stopped; });
        stopTask(discovery);  // its callbacks write into this routine's locals
        connector().stopDiscovery();
        if (address.empty()) {
            Fail("no game found to join within 15 s (start one with --multiplayer server, or name it with --peer)");
            co_return;
        }
    }
    say("joining " + address);
    connector().connectToDevice(address);
}

// Each wait can also end on a failure or a limit, so the state is checked again after it. Once
// linked, a loss makes Run return without calling Fail: AfterFrame reports it, and since the first
// reason stands, a timeout text given here would hide the real cause.
engine::Task LinkedRaceStart::Run() {
    using MessageStructs::Keys;
    const bool server = options_.multiplayer == LinkRole::Server;
    // This game's own choices, as its menu would hold them at the ready step.
    MenuSettings& menu = MenuSettings::Instance();
    menu.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
    menu.playerSelection = server ? PlayerSelection::PLAYER1 : PlayerSelection::PLAYER2;
    menu.gameMode = GameMode::VERSUS;
    menu.selectedMap = options_.track;
    menu.mapDirection = options_.direction;
    menu.numberOfLaps = options_.laps;
    menu.vehicleMainPlayer = options_.car;
    menu.materialOfMainPlayer = options_.paint;
    menu.tournamentMaps.fill({options_.track, options_.direction});
    menu.kiType = AvailableKis::NOT_SELECTED;

    connection_->Init();
    // Null when the link plugin is not the TCP one; the lines about its address are then left out.
    auto* tcp = dynamic_cast<engine::link::TcpLinkPlugin*>(BluetoothAPI::PluginInstance().get());
    if (tcp != nullptr && tcp->temporaryIdentity())
        say("another game uses this data folder's link identity; this one links under a temporary address");
    // Taken before the discovery, so a client's search counts towards the link limit: 10 s spent
    // looking leaves 50 s to connect.
    const double start = engine().time().unscaledTime;
    if (server) {
        connector().makeDeviceVisible();
        connector().buildServer();
        if (tcp != nullptr) say("link address " + tcp->address());
        say("waiting for the other player (up to 60 s)");
    } else {
        co_await ConnectAsClient();
        if (exitCode_) co_return;
    }
    co_await engine::waitUntil(
        [&] { return connection_->Connected() || engine().time().unscaledTime - start >= kLinkLimit_s; });
    if (!connection_->Connected()) {
        Fail("no link within 60 s");
        co_return;
    }
    say("linked; synchronising clocks");
    co_await engine::waitUntil([&] { return connection_->TimeSyncFinished() || connection_->TimeSyncFailed() || lost_; });
    if (!connection_->TimeSyncFinished()) {
        if (!lost_) Fail("the clock synchronisation with the other game failed");
        co_return;
    }
    // One start time for two waits: set-ups exchanged after 20 s leave 40 s of the 60 for the
    // countdown.
    const double synced = engine().time().unscaledTime;

    // The ready handshake: the server sends its set-up (key 7), the client answers with its car (key 8).
    if (server) {
        LinkedRaceSetUp::SetPrice(menu);
        SendOwnSetUp(Keys::READY_TO_LOAD_MAP_SERVER);
    }
    // The keys are crossed: each side waits for the one the other sends.
    const Keys awaited = server ? Keys::READY_TO_LOAD_MAP_CLIENT : Keys::READY_TO_LOAD_MAP_SERVER;
    std::optional<MessageStructs::MenuSettingsTransfer> other;
    co_await engine::waitUntil([&] {
        // Polled from the store: a message that came before any listener would never be announced.
        if (!other) other = LinkedRaceSetUp::TakeNewest(awaited);
        return other.has_value() || lost_ || engine().time().unscaledTime - synced >= kCountdownLimit_s;
    });
    if (!other) {
        if (!lost_) Fail("no countdown within 60 s of the clock synchronisation (the other game never got ready)");
        co_return;
    }
    // Only the client checks this, as it races on the server's track.
    if (!server && static_cast<AvailableMaps>(other->selectedMap) == AvailableMaps::NOT_SELECTED) {
        Fail("the other game chose no track");
        co_return;
    }
    if (server) {
        LinkedRaceSetUp::TakeOtherPlayer(*other, menu);
    } else {
        LinkedRaceSetUp::TakeServerSetUp(*other, menu);
        // Sent after the server's set-up is in the record; the server does not go on to its race
        // until this answer arrives.
        SendOwnSetUp(Keys::READY_TO_LOAD_MAP_CLIENT);
    }
    say("versus race against " + (menu.nameOfMultiplayerEnemy->empty() ? std::string("the other player")
                                                                          : *menu.nameOfMultiplayerEnemy) +
        " on " + MapDatabase::GetMapInformation(menu.selectedMap).mapDisplayName + ", " +
        std::to_string(menu.numberOfLaps) + (menu.numberOfLaps == 1 ? " lap" : " laps"));
    // The game flow reads the shared menu record, so both players' choices must be in it by now.
    leaveMenuWithSettings(engine());

    co_await engine::waitUntil(
        [&] { return CountdownRuns() || lost_ || engine().time().unscaledTime - synced >= kCountdownLimit_s; });
    // Asked once more, so a countdown that appears just as the limit runs out still counts.
    if (!CountdownRuns() && !lost_) Fail("no countdown within 60 s of the clock synchronisation");
}
