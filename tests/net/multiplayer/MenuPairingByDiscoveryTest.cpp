// Two game processes pair through their menus as two players would: Player 1 opens the link and
// makes itself visible, Player 2 finds it by discovery and connects; both choose their cars, ready
// up, race (ended with the developer's Finish button) and return to their menus still linked.
// Each game is driven by an input script (tests/scripts/pair-*.script), headless in real time, on a
// discovery range of this test's own: a stranger visible on the usual range is never listed.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/link/TcpLinkSettings.h"
#include "net/multiplayer/PeerProcess.h"
#include "net/multiplayer/PrivateDiscoveryRange.h"

namespace {

class MenuPairingByDiscovery : public ::testing::Test {
protected:
    MenuPairingByDiscovery() {
        root_ = std::filesystem::path(TILTRALLY_TEST_OUTPUT_DIR) / "menu-pairing";
        std::filesystem::remove_all(root_);
        // Two players who have played before; the server's device has a name the client can look for.
        write("server/storage/UserInformation.json", R"({"hasPlayedBefore":true})");
        write("server/storage/Settings.json", R"({"username":"Ana"})");
        write("server/link/device.json", R"({"address":"02:54:52:00:00:01","name":"Server Desk"})");
        write("client/storage/UserInformation.json", R"({"hasPlayedBefore":true})");
        write("client/storage/Settings.json", R"({"username":"Bo"})");
        write("client/link/device.json", R"({"address":"02:54:52:00:00:02","name":"Client Desk"})");
        write("stranger/device.json", R"({"address":"02:54:52:00:00:09","name":"Stranger Desk"})");
        discoveryPort_ = net_test::privateDiscoveryPort();
    }
    void write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::unique_ptr<net_test::PeerProcess> start(const std::string& side) {
        return std::make_unique<net_test::PeerProcess>(
            TILTRALLY_GAME,
            std::vector<std::string>{"--headless", "--realtime", "--dev", "--log", "--seed", side == "server" ? "1" : "2",
                                     "--data-dir", (root_ / side).string(), "--input-script",
                                     std::string(TILTRALLY_TEST_SCRIPTS) + "/pair-" + side + ".script"},
            true, std::vector<std::string>{net_test::discoveryPortEnvironment(discoveryPort_)});
    }
    // Another game on this machine, visible on the usual discovery range (where a player's game, or
    // a test without a range of its own, would be); the client's script checks it is not listed.
    std::unique_ptr<net_test::PeerProcess> startStranger() {
        return std::make_unique<net_test::PeerProcess>(std::vector<std::string>{
            (root_ / "stranger").string(), std::to_string(engine::link::TcpLinkSettings{}.discoveryBasePort), "0"});
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The last lines that say what the game did (the per-object reports at exit left out).
    static std::string tail(const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const auto& line : lines)
            if (line.rfind("dev-report", 0) != 0) kept.push_back(line);
        std::string out;
        for (std::size_t i = kept.size() > 40 ? kept.size() - 40 : 0; i < kept.size(); ++i) out += kept[i] + "\n";
        return out;
    }

    std::filesystem::path root_;
    std::uint16_t discoveryPort_ = 0;
};

TEST_F(MenuPairingByDiscovery, TwoGamesPairRaceAndReturnToTheirMenus) {
    ASSERT_NE(discoveryPort_, 0) << "no free block of discovery ports";
    auto stranger = startStranger();
    ASSERT_TRUE(stranger->started());
    ASSERT_TRUE(stranger->readLine(10000).has_value()) << "the stranger did not start";
    auto server = start("server");
    ASSERT_TRUE(server->started());
    auto client = start("client");
    ASSERT_TRUE(client->started());
    std::vector<std::string> serverLines, clientLines;
    // Pairing, the car views, the ready handshake, the countdown, the finish and the menus: about 40 s.
    const auto clientCode = client->waitExit(120000);
    const auto serverCode = server->waitExit(20000);
    // Both sides' lines whatever happened: a failure on one side is often explained by the other.
    client->signal(SIGKILL);
    server->signal(SIGKILL);
    for (const auto& line : client->readAll(500)) clientLines.push_back(line);
    for (const auto& line : server->readAll(500)) serverLines.push_back(line);
    ASSERT_TRUE(clientCode.has_value()) << tail(clientLines) << "--- server:\n" << tail(serverLines);
    ASSERT_TRUE(serverCode.has_value()) << tail(serverLines) << "--- client:\n" << tail(clientLines);
    EXPECT_EQ(*clientCode, 0) << tail(clientLines);
    EXPECT_EQ(*serverCode, 0) << tail(serverLines);
    EXPECT_TRUE(contains(serverLines, "Successfully connected in Menu.  I am the Server."));
    EXPECT_TRUE(contains(clientLines, "Successfully connected in Menu.  I am the Client."));
    EXPECT_TRUE(contains(serverLines, "Server: Received Client Menu Data'"));
    EXPECT_TRUE(contains(clientLines, "Client: Received 'Ready to Load map' Message from Server"));
    // Linked with each other, not with any other game on this machine.
    EXPECT_TRUE(contains(serverLines, "link: linked with Client Desk (02:54:52:00:00:02) as server"));
    EXPECT_TRUE(contains(clientLines, "link: linked with Server Desk (02:54:52:00:00:01) as client"));
    // Each race had the other player under the name that player chose.
    EXPECT_TRUE(contains(serverLines, "Name of Multiplayer Enemy: Bo"));
    EXPECT_TRUE(contains(clientLines, "Name of Multiplayer Enemy: Ana"));
}

}  // namespace
