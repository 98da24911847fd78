// The connector's waiting routines over the in-memory pair: connecting, discovery and the clock
// synchronisation, plus device lists.
#include <gtest/gtest.h>

#include "unit/multiplayer/LinkTestSupport.h"

using multiplayer_test::ConnectorFixture;
using engine::LogLevel;

namespace {

// These tests start one of the connector's waiting routines on a host component, advance simulated
// time by running frames, and read the outcome from callbacks, captured log lines and the peer
// endpoint. Time passes only through the frame counts, at 50 frames a second, so 0.5 s is 25
// frames and nothing really sleeps. Callbacks capture locals by reference, so each routine has to
// finish or time out within the test body. The device-list and API wrapper tests need no engine
// and call the code directly.
class ConnectorTasks : public ConnectorFixture {};

TEST_F(ConnectorTasks, ConnectingToNobodyChecksEveryHalfSecondThenFails) {
    int failures = 0;
    // With no server built, checks fall at 0, 0.5, up to 14.5 s, which makes the 30 log lines
    // expected below. The failure is due at 15 s, between the two runs: 740 frames end at 14.8 s,
    // 760 at 15.2 s.
    host().startTask(connector().establishConnection(peer().address(), 15, nullptr, [&] { ++failures; }));
    engine().runFrames(14 * 50 + 40);  // 14.8 s
    EXPECT_EQ(count(LogLevel::Info, "Not working trying again in 0.5s"), 30);
    EXPECT_EQ(failures, 0);
    engine().runFrames(20);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(count(LogLevel::Info, "Trying to connect to device " + peer().address()), 1);
}

TEST_F(ConnectorTasks, ConnectingReportsTheDeviceOnceLinked) {
    std::string linked;
    host().startTask(connector().establishConnection(peer().address(), 15, [&](const std::string& mac) { linked = mac; }, nullptr));
    engine().runFrames(30);
    EXPECT_TRUE(linked.empty());
    // The server appears 0.6 s into the wait, so a later retry has to find it. Another 30 frames
    // span more than one half-second retry.
    peer().buildServer();
    engine().runFrames(30);
    EXPECT_EQ(linked, peer().address());
    EXPECT_FALSE(connector().isServer());
    EXPECT_TRUE(peer().isServer());
}

TEST_F(ConnectorTasks, ClockSynchronisationFindsTheInjectedOffset) {
    // The legs differ by 2 ms, so the estimate may be 1 ms off; the tolerance of 2.0 below leaves
    // room for that.
    pair.setLatencyMs(40, 42);  // unequal legs: the estimate may be off by half the difference
    pair.setClockOffsetMs(-98765);
    link();
    std::int64_t serverResult = 0, clientResult = 0;
    int timeouts = 0;
    // This phone is the client here; the peer runs the server side directly.
    peer().syncTime();
    host().startTask(connector().getsyncTimeClient(30, [&](std::int64_t r) { clientResult = r; }, [&] { ++timeouts; }));
    engine().runFrames(200);
    ASSERT_TRUE(peer().timeSyncIsFinished());
    serverResult = peer().getTimeSyncResult();
    EXPECT_EQ(timeouts, 0);
    // local = peer - result on both sides: the peer's (server's) clock is this one's - 98765.
    EXPECT_NEAR(static_cast<double>(clientResult), -98765.0, 2.0);
    // Exact equality, not nearness: both phones must hold the same estimate with opposite signs,
    // whatever error the unequal legs caused.
    EXPECT_EQ(clientResult, -serverResult);
    // With latency on the link the client's first check comes too early, so at least one waiting
    // line must appear.
    EXPECT_GE(count(LogLevel::Info, "Waiting for sync to finish"), 1);
}

TEST_F(ConnectorTasks, ServerSynchronisationIsDeliveredAtOnceWhenReadyAndTimesOutOtherwise) {
    pair.setClockOffsetMs(500);
    link();
    std::int64_t result = 0;
    host().startTask(connector().syncTimeServer(30, [&](std::int64_t r) { result = r; }, nullptr));
    EXPECT_EQ(result, 500);  // zero latency: finished at the first check, delivered without waiting

    // The sync that finished above must not satisfy the next routine. It has to wait its full 30
    // s: 1490 frames reach 29.8 s, and 20 more pass the limit.
    pair.breakLink();
    int timeouts = 0;
    host().startTask(connector().getsyncTimeClient(30, nullptr, [&] { ++timeouts; }));
    engine().runFrames(29 * 50 + 40);
    EXPECT_EQ(timeouts, 0);
    engine().runFrames(20);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(count(LogLevel::Info, "Time sync timed out"), 1);
}

TEST_F(ConnectorTasks, DiscoveryReportsVisibleDevicesAndStopsAtItsLimit) {
    std::vector<ObjectModel::BluetoothDevice> found;
    int reports = 0, stopped = 0;
    host().startTask(connector().discoverNewDevices(15, [&](const auto& devices) { found = devices, ++reports; },
                                                    [&] { ++stopped; }));
    engine().runFrames(100);
    EXPECT_EQ(reports, 0);  // nobody visible: no empty reports
    peer().makeDeviceVisible();
    // Together with the first 100 frames this makes 16 s, just past the 15 s limit.
    engine().runFrames(14 * 50);
    EXPECT_EQ(stopped, 1);
    // Each report replaces the list, so one entry here also shows that a device seen repeatedly is
    // listed once.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].mac, peer().address());
    EXPECT_EQ(found[0].name, "Memory Phone B");
    EXPECT_FALSE(pair.first()->isDiscovering());
}

TEST(DeviceLists, PairsBecomeDevicesInOrderAndAnOddLastEntryIsDropped) {
    // The input is flat, address then name, while the BluetoothDevice constructor takes the name
    // first.
    const auto devices = MessageProcessingUtils::ConvertDevicesFromStringToDic({"AA", "nameA", "BB", "nameB"});
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], ObjectModel::BluetoothDevice("nameA", "AA"));
    EXPECT_EQ(devices[1], ObjectModel::BluetoothDevice("nameB", "BB"));
    EXPECT_EQ(devices[1].Identifier(), "BB");
    EXPECT_EQ(MessageProcessingUtils::ConvertDevicesFromStringToDic({"AA", "nameA", "CC"}).size(), 1u);
    EXPECT_TRUE(MessageProcessingUtils::ConvertDevicesFromStringToDic({"AA"}).empty());
}

TEST_F(ConnectorTasks, PairedDevicesComeFromThePlugIn) {
    EXPECT_TRUE(connector().getPairedDevices().empty());
    EXPECT_EQ(count(LogLevel::Info, "No Paired devices found"), 1);
    pair.pair();
    const auto devices = connector().getPairedDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].mac, peer().address());
}

TEST(BluetoothAPIWrapper, UnboundItAnswersNothingAndTheSyncResultWaitsForTheSync) {
    BluetoothAPI unbound(nullptr);
    EXPECT_FALSE(unbound.deviceSupportsBluetooth());
    EXPECT_TRUE(unbound.fetchMessages().empty());
    EXPECT_THROW(unbound.getTimeSyncResult(), std::logic_error);

    engine::link::MemoryLinkPair pair([] { return std::int64_t{1000}; });
    BluetoothAPI api(pair.first());
    EXPECT_GT(api.SDKLevel, 30);
    // Being bound to a plug-in is not enough: the result is refused until a synchronisation has
    // finished.
    EXPECT_THROW(api.getTimeSyncResult(), std::logic_error);
}

}  // namespace
