// Two processes linked over loopback TCP: this test process as the client (through the game's
// connector) and the link peer program as the visible server. Discovery, connecting, the clock
// synchronisation seen from both sides, 1,000 ordered records of mixed keys, refusals, hostile
// bytes on the server port, and a peer that dies or stops answering.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/link/TcpLinkPlugin.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/MessageRecords.h"
#include "net/multiplayer/PeerProcess.h"
#include "net/multiplayer/PrivateDiscoveryRange.h"
#include "support/EngineFixture.h"

using namespace MessageStructs;
using Clock = std::chrono::steady_clock;

namespace {

class TaskHost : public engine::Component {};

constexpr std::int64_t kPeerClockOffsetMs = 7000;

class LinkOverTcp : public testsupport::EngineFixture {
protected:
    LinkOverTcp() {
        root = std::filesystem::temp_directory_path() / ("tiltrally-net-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        // Its own discovery range per test process, so parallel test runs do not meet.
        basePort = net_test::privateDiscoveryPort();
    }
    ~LinkOverTcp() override {
        engine_.reset();
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
        peer.reset();
        std::filesystem::remove_all(root);
    }

    void startPeer() {
        ASSERT_NE(basePort, 0) << "no free block of discovery ports";
        peer = std::make_unique<net_test::PeerProcess>(std::vector<std::string>{
            (root / "peer").string(), std::to_string(basePort), std::to_string(kPeerClockOffsetMs)});
        ASSERT_TRUE(peer->started());
        const auto ready = peer->readLine(10000);
        ASSERT_TRUE(ready) << "the peer did not start";
        std::istringstream words(*ready);
        std::string tag;
        words >> tag >> peerAddress >> peerPort;
        ASSERT_EQ(tag, "READY");
    }

    std::shared_ptr<engine::link::TcpLinkPlugin> makeClient(const std::string& name) {
        engine::link::TcpLinkSettings settings;
        settings.folder = root / name;
        settings.discoveryBasePort = basePort;
        return std::make_shared<engine::link::TcpLinkPlugin>(settings);
    }

    void useClient() {
        client = makeClient("client");
        BluetoothAPI::SetPluginInstance(client);
        Connectivity::BluetoothConnector::ResetInstance();
    }

    // Runs frames (with a real millisecond between them, so the link threads get their turn)
    // until the condition holds or the wait runs out.
    bool runUntil(const std::function<bool()>& condition, int waitMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
        while (Clock::now() < until) {
            if (condition()) return true;
            engine().runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    TaskHost& host() {
        if (!host_) host_ = &engine().createObject("host").addComponent<TaskHost>();
        return *host_;
    }
    Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }

    void connectDirectly() {
        ASSERT_TRUE(client->connectToDevice(peerAddress, 5));
        ASSERT_TRUE(runUntil([&] { return client->isConnected(); }, 10000));
        ASSERT_EQ(peer->readLine(5000), "CONNECTED");
    }

    std::filesystem::path root;
    std::uint16_t basePort = 0;
    std::unique_ptr<net_test::PeerProcess> peer;
    std::string peerAddress;
    int peerPort = 0;
    std::shared_ptr<engine::link::TcpLinkPlugin> client;
    TaskHost* host_ = nullptr;
};

TEST_F(LinkOverTcp, DiscoverConnectSynchroniseAndExchangeAThousandOrderedRecords) {
    startPeer();
    useClient();

    std::vector<ObjectModel::BluetoothDevice> found;
    host().startTask(connector().discoverNewDevices(15, [&](const auto& devices) { found = devices; }, nullptr));
    ASSERT_TRUE(runUntil([&] { return !found.empty(); }, 10000)) << "discovery found nothing";
    EXPECT_EQ(found[0].mac, peerAddress);
    connector().stopDiscovery();

    std::string linkedTo;
    host().startTask(connector().establishConnection(found[0].mac, 15, [&](const std::string& mac) { linkedTo = mac; }, nullptr));
    ASSERT_TRUE(runUntil([&] { return !linkedTo.empty(); }, 10000));
    EXPECT_FALSE(connector().isServer());
    EXPECT_EQ(peer->readLine(5000), "CONNECTED");

    // The peer (server) synchronises; this side takes its result as the client does.
    std::optional<std::int64_t> clientResult;
    host().startTask(connector().getsyncTimeClient(30, [&](std::int64_t r) { clientResult = r; }, nullptr));
    const auto syncLine = peer->readLine(10000);
    ASSERT_TRUE(syncLine);
    std::istringstream words(*syncLine);
    std::string tag;
    std::int64_t serverResult = 0, roundTrip = 0;
    words >> tag >> serverResult >> roundTrip;
    ASSERT_EQ(tag, "SYNC");
    ASSERT_TRUE(runUntil([&] { return clientResult.has_value(); }, 5000));
    EXPECT_EQ(*clientResult, -serverResult) << "both sides must agree on one offset";
    // The peer's clock runs 7 s ahead; the estimate is off by at most half the kept round trip,
    // plus up to 2 ms because the three timestamps of an exchange are each cut to whole milliseconds.
    EXPECT_LE(std::abs(*clientResult - kPeerClockOffsetMs), roundTrip / 2 + 2);

    // 1,000 records of three keys go out a few per frame and come back echoed, each key in order.
    constexpr int kRecords = 1000;
    int sent = 0;
    std::vector<int> driving, rockets, results;
    const auto receive = [&] {
        for (const auto& m : connector().getMessagesOfType<DrivingInfo02>(Keys::DRIVING_INFO_2)) driving.push_back(m.msgNr);
        for (const auto& m : connector().getMessagesOfType<Rocket_Following_Data>(Keys::ROCKET_FOLLOWING_DATA))
            rockets.push_back(m.msgNr);
        for (const auto& m : connector().getMessagesOfType<RaceResult>(Keys::SUBMIT_RACE_TIME)) results.push_back(m.participantID);
    };
    ASSERT_TRUE(runUntil(
        [&] {
            for (int i = 0; i < 15 && sent < kRecords; ++i, ++sent) {
                switch (sent % 3) {
                    case 0: {
                        DrivingInfo02 info;
                        info.msgNr = sent;
                        info.position = {static_cast<float>(sent), 0.5f, -1.0f};
                        connector().sendMessage(Keys::DRIVING_INFO_2, info);
                        break;
                    }
                    case 1: {
                        Rocket_Following_Data data;
                        data.msgNr = sent;
                        connector().sendMessage(Keys::ROCKET_FOLLOWING_DATA, data);
                        break;
                    }
                    default: connector().sendMessage(Keys::SUBMIT_RACE_TIME, RaceResult(sent, sent * 10)); break;
                }
            }
            receive();
            return driving.size() + rockets.size() + results.size() == kRecords;
        },
        30000))
        << driving.size() + rockets.size() + results.size() << " of " << kRecords << " came back";
    for (std::size_t i = 0; i < driving.size(); ++i) ASSERT_EQ(driving[i], static_cast<int>(3 * i));
    for (std::size_t i = 0; i < rockets.size(); ++i) ASSERT_EQ(rockets[i], static_cast<int>(3 * i + 1));
    for (std::size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i], static_cast<int>(3 * i + 2));

    // Linking added the peer to this device's pairing list.
    const auto paired = connector().getPairedDevices();
    ASSERT_EQ(paired.size(), 1u);
    EXPECT_EQ(paired[0].mac, peerAddress);
}

TEST_F(LinkOverTcp, AKilledPeerIsNoticedWithinThreeSeconds) {
    startPeer();
    useClient();
    connectDirectly();
    peer->signal(SIGKILL);
    const auto killedAt = Clock::now();
    ASSERT_TRUE(runUntil([&] { return !client->isConnected(); }, 3000));
    RecordProperty("noticed_after_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killedAt).count()));
}

TEST_F(LinkOverTcp, APeerThatStopsAnsweringIsNoticedWithinThreeSecondsByTheHeartbeat) {
    startPeer();
    useClient();
    connectDirectly();
    peer->signal(SIGSTOP);  // the socket stays open; only the heartbeat can tell
    ASSERT_TRUE(runUntil([&] { return !client->isConnected(); }, 3000));
    peer->signal(SIGCONT);
}

TEST_F(LinkOverTcp, TheServerTakesOnePeerAndSurvivesHostileBytes) {
    startPeer();

    // A stranger sending an absurd length is dropped without harming the server.
    const int stranger = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(peerPort));
    ASSERT_EQ(::connect(stranger, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::uint8_t hostile[] = {0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    ASSERT_EQ(::send(stranger, hostile, sizeof hostile, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof hostile));
    char byte = 0;
    EXPECT_EQ(::recv(stranger, &byte, 1, 0), 0) << "the server should close a stream it cannot frame";
    ::close(stranger);

    useClient();
    connectDirectly();

    // A second device while one is linked is refused.
    auto second = makeClient("second");
    ASSERT_TRUE(second->connectToDevice(peerAddress, 1));
    runUntil([] { return false; }, 1500);
    EXPECT_FALSE(second->isConnected());
    EXPECT_TRUE(client->isConnected());
}

TEST_F(LinkOverTcp, ConnectingToAnAddressNobodyHasFailsQuietly) {
    startPeer();
    useClient();
    ASSERT_TRUE(client->connectToDevice("02:DE:AD:BE:EF:00", 2));
    runUntil([] { return false; }, 2000);
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->connectToDevice("../../etc/passwd", 2));
}

}  // namespace
