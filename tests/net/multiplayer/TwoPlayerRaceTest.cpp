// Two game processes race each other over loopback, started without the menu: they link, agree on
// the race, count down and drive; each shows the other's car where that game drove it. A peer
// killed outright, or frozen, sends the survivor down the lost path ("connection lost", exit 3)
// within the heartbeat time-out plus one connection check.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "net/multiplayer/PeerProcess.h"
#include "net/multiplayer/PrivateDiscoveryRange.h"

using Clock = std::chrono::steady_clock;

namespace {

struct TracePoint {
    double x, y, z;
};

// participant -> clock ms (the server's) -> position, for rows of one side.
std::map<int, std::map<long long, TracePoint>> readTrace(const std::filesystem::path& file, const std::string& side) {
    std::map<int, std::map<long long, TracePoint>> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string clock, id, rowSide, x, y, z;
        if (!std::getline(fields, clock, ',') || !std::getline(fields, id, ',') || !std::getline(fields, rowSide, ',') ||
            !std::getline(fields, x, ',') || !std::getline(fields, y, ',') || !std::getline(fields, z))
            continue;
        if (rowSide != side) continue;
        rows[std::stoi(id)][std::stoll(clock)] = {std::stod(x), std::stod(y), std::stod(z)};
    }
    return rows;
}

// How far participant `id`'s own car has come from its first traced point; 0 while nothing is there.
// The file is being written: a half-written last row is no failure here.
double farthestFromGrid(const std::filesystem::path& file, int id) {
    try {
        const auto own = readTrace(file, "own");
        const auto car = own.find(id);
        if (car == own.end() || car->second.empty()) return 0.0;
        const TracePoint grid = car->second.begin()->second;
        double farthest = 0.0;
        for (const auto& [clock, at] : car->second) farthest = std::max(farthest, std::hypot(at.x - grid.x, at.z - grid.z));
        return farthest;
    } catch (const std::exception&) {
        return 0.0;
    }
}

class TwoPlayerRace : public ::testing::Test {
protected:
    TwoPlayerRace() {
        root_ = std::filesystem::path(TILTRALLY_TEST_OUTPUT_DIR) / "two-player-race" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "server");
        std::filesystem::create_directories(root_ / "client");
    }

    std::vector<std::string> gameArgs(const std::string& side) const {
        return {"--headless", "--race", "versus", "--laps", "1", "--autopilot", "--seed", side == "server" ? "1" : "2",
                "--data-dir", (root_ / side).string(), "--trace-cars", (root_ / side / "trace.csv").string(),
                "--multiplayer", side};
    }

    // Starts both games and returns once both have handed over to the race.
    void startBoth() {
        // Both games on a discovery range of this test's own: --peer resolves the address there.
        const auto port = net_test::privateDiscoveryPort();
        ASSERT_NE(port, 0) << "no free block of discovery ports";
        const std::vector<std::string> environment{net_test::discoveryPortEnvironment(port)};
        server_ = std::make_unique<net_test::PeerProcess>(TILTRALLY_GAME, gameArgs("server"), true, environment);
        ASSERT_TRUE(server_->started());
        std::string address;
        while (auto line = server_->readLine(20000)) {
            serverLines_.push_back(*line);
            const std::string prefix = "tiltrally: link address ";
            if (line->rfind(prefix, 0) == 0) {
                address = line->substr(prefix.size());
                break;
            }
        }
        ASSERT_FALSE(address.empty()) << "the server printed no link address";
        auto args = gameArgs("client");
        args.insert(args.end(), {"--peer", address});
        client_ = std::make_unique<net_test::PeerProcess>(TILTRALLY_GAME, args, true, environment);
        ASSERT_TRUE(client_->started());
        ASSERT_TRUE(waitFor(*server_, serverLines_, "tiltrally: versus race against", 30000));
        ASSERT_TRUE(waitFor(*client_, clientLines_, "tiltrally: versus race against", 10000));
    }
    static bool waitFor(net_test::PeerProcess& game, std::vector<std::string>& lines, const std::string& start, int waitMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
        while (Clock::now() < until) {
            auto line = game.readLine(200);
            if (!line) continue;
            lines.push_back(*line);
            if (line->rfind(start, 0) == 0) return true;
        }
        return false;
    }
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // How long the server takes to end after the client got `signalNumber`, and its exit code.
    std::pair<double, std::optional<int>> serverEndAfter(int signalNumber) {
        const auto sent = Clock::now();
        client_->signal(signalNumber);
        const std::optional<int> code = server_->waitExit(6000);
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        for (const auto& line : server_->readAll(200)) serverLines_.push_back(line);
        return {seconds, code};
    }

    std::filesystem::path root_;
    std::unique_ptr<net_test::PeerProcess> server_, client_;
    std::vector<std::string> serverLines_, clientLines_;
};

TEST_F(TwoPlayerRace, EachShowsTheOthersCarWhereItDroveAndAKilledPeerIsLostWithinThreeSeconds) {
    startBoth();
    if (HasFatalFailure()) return;
    // The 4 s countdown, then some racing: at least 10 s, and on until the client's car is well away
    // from the grid in what its trace has written so far (a loaded or sanitised run drives slower).
    const auto racingSince = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    while (Clock::now() - racingSince < std::chrono::seconds(40) &&
           farthestFromGrid(root_ / "client" / "trace.csv", 1) < 40.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto [seconds, code] = serverEndAfter(SIGKILL);
    ASSERT_TRUE(code.has_value()) << "the server did not notice the lost peer";
    EXPECT_EQ(*code, 3);
    EXPECT_TRUE(contains(serverLines_, "tiltrally: connection lost"));
    // The socket closes at once; the next connection check (1 s) sees it. Half a second more for
    // the process to wind down on a loaded machine.
    EXPECT_LT(seconds, 3.0 + 0.5);

    // The client's car (participant 1) as the client drove it and as the server showed it, both
    // on the server's clock.
    const auto driven = readTrace(root_ / "client" / "trace.csv", "own")[1];
    const auto shown = readTrace(root_ / "server" / "trace.csv", "remote")[1];
    ASSERT_FALSE(driven.empty());
    ASSERT_FALSE(shown.empty());
    const TracePoint grid = driven.begin()->second;
    int compared = 0, close = 0;
    double travelled = 0.0;
    for (const auto& [clock, at] : shown) {
        auto it = driven.lower_bound(clock);
        if (it == driven.end()) break;
        if (std::abs(it->first - clock) > 20) continue;
        const double fromGrid = std::hypot(it->second.x - grid.x, it->second.z - grid.z);
        travelled = std::max(travelled, fromGrid);
        if (fromGrid < 5.0) continue;  // still on the grid: nothing to follow yet
        ++compared;
        if (std::hypot(it->second.x - at.x, it->second.z - at.z) < 2.0) ++close;
    }
    EXPECT_GT(travelled, 30.0) << "the client's car raced";
    ASSERT_GT(compared, 50);
    EXPECT_GT(close, compared * 9 / 10) << close << " of " << compared << " steps within 2 m";
}

TEST_F(TwoPlayerRace, AFrozenPeerIsLostWithinThreeAndAHalfSeconds) {
    startBoth();
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto [seconds, code] = serverEndAfter(SIGSTOP);
    ASSERT_TRUE(code.has_value()) << "the server did not notice the frozen peer";
    EXPECT_EQ(*code, 3);
    EXPECT_TRUE(contains(serverLines_, "tiltrally: connection lost"));
    // 2.5 s without a heartbeat, then the next 1 s check; the same half second of slack.
    EXPECT_LT(seconds, 3.5 + 0.5);
    EXPECT_GT(seconds, 2.0) << "a frozen peer still holds its socket: only the heartbeat can tell";
    client_->signal(SIGKILL);
}

}  // namespace
