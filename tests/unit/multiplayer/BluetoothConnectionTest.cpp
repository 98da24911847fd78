// The link watcher over the in-memory pair: start-up when already linked, the clock offset, a
// lost link (also in a pause), restarts, the synchronisation's retries, and a second copy.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GameFlowController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "multiplayer/BluetoothConnection.h"
#include "multiplayer/EmptyMessage.h"
#include "unit/multiplayer/LinkTestSupport.h"

using engine::LogLevel;
using multiplayer_test::ConnectorFixture;

namespace {

// Runs the link watcher against an in-memory pair whose other end the test plays, so losses and
// clock synchronisations happen at chosen moments. A test usually links the pair, calls Init,
// which starts the watcher's tasks, and then moves time on by running frames. The log counts, the
// loss callback and the connection's own state show what the watcher did. The check for a lost
// link runs about once a second, so most waits are 1.1 s to be past the next one.
class BluetoothConnectionTest : public ConnectorFixture {
protected:
    BluetoothConnectionTest() {
        // The scene stays registered after a test, so only the first one in the process adds it.
        if (!engine::SceneRegistry::has(BluetoothConnection::kConnectionLostScene))
            engine::SceneRegistry::add(BluetoothConnection::kConnectionLostScene, [](engine::Scene& scene) {
                scene.createObject("ConnectionLostPage");
            });
        BluetoothConnection::SetOnConnectionLost([this] { ++losses; });
    }
    // The callback is static and captures this fixture. Left in place, it would point to a
    // destroyed object in the next test.
    ~BluetoothConnectionTest() override { BluetoothConnection::SetOnConnectionLost({}); }

    BluetoothConnection& connection() {
        // Created on first use, so a test can link the pair, change the plug-in or switch off
        // support before the component exists.
        if (!connection_) {
            auto& object = engine().createObject(BluetoothConnection::kObjectName);
            connection_ = &object.addComponent<BluetoothConnection>();
        }
        return *connection_;
    }
    // This side as the client of a peer that has already synchronised the clocks.
    void linkAsClientWithSyncedPeer(int64_t offsetMs) {
        // The offset has to be set before the peer synchronises, because that is the value the
        // synchronisation delivers.
        pair.setClockOffsetMs(offsetMs);
        link();
        peer().syncTime();
    }
    // A simulated second is 50 frames. Adding 0.5 rounds to the nearest frame, so 1.1 s is 55
    // frames and a product slightly below a whole number does not lose one.
    void runSeconds(double seconds) { engine().runFrames(static_cast<int>(seconds * 50.0 + 0.5)); }
    bool lostPageLoaded() { return engine().scenes().isLoaded(BluetoothConnection::kConnectionLostScene); }

    int losses = 0;
    BluetoothConnection* connection_ = nullptr;
};

TEST_F(BluetoothConnectionTest, AlreadyLinkedStartsRolesCheckPumpAndSyncInTheFrameOfInit) {
    linkAsClientWithSyncedPeer(1234);
    // No frame is run in this test, so everything below has to happen inside Init itself, before
    // its tasks first wait.
    connection().Init();
    EXPECT_TRUE(connection().Connected());
    EXPECT_FALSE(connection().Server());
    EXPECT_TRUE(connection().IsChecking());
    EXPECT_TRUE(connector().isListening());
    EXPECT_EQ(count(LogLevel::Info, "Conntected. I am the Client (BluetoothConnection)"), 1);
    EXPECT_EQ(count(LogLevel::Info, "Syncing Time"), 1);
    // Zero latency: the result is there at the first check.
    EXPECT_TRUE(connection().TimeSyncFinished());
    EXPECT_EQ(connection().TimeSyncResult(), 1234);
}

TEST_F(BluetoothConnectionTest, TheOffsetThrowsUntilASynchronisationSucceeds) {
    link();
    connection().Init();
    // The pair is linked but the peer has not synchronised, so no offset exists. Asking for it
    // throws, which keeps a caller from working with a made-up zero.
    EXPECT_FALSE(connection().TimeSyncFinished());
    EXPECT_THROW(connection().TimeSyncResult(), std::logic_error);
    runSeconds(2.0);
    peer().syncTime();
    runSeconds(1.1);
    EXPECT_TRUE(connection().TimeSyncFinished());
    EXPECT_NO_THROW(connection().TimeSyncResult());
    // A shutdown forgets the offset: a later link needs a new synchronisation.
    connection().shutdownBluetooth();
    EXPECT_FALSE(connection().Connected());
    EXPECT_FALSE(connector().isListening());
    EXPECT_THROW(connection().TimeSyncResult(), std::logic_error);
}

TEST_F(BluetoothConnectionTest, ALossInAPauseStopsTheResultsWaitDropsListenersAndLoadsTheLostPageOnce) {
    linkAsClientWithSyncedPeer(0);
    connection().Init();
    auto& flow = engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    // A wait that never ends by itself, in the place of the wait for the other racers. It can only
    // stop if the handling of the loss stops it.
    flow.waitOnEnemiesToFinishGameTask = flow.startTask([]() -> engine::Task {
        for (;;) co_await engine::nextFrame();
    }());
    int heard = 0;
    connector().registerMessageListenerForKey(MessageStructs::keyByte(MessageStructs::Keys::RACE_RESULTS_CONTINUE),
                                              [&] { ++heard; });
    runSeconds(0.5);
    engine().setTimeScale(0.0f);  // paused: real-time waits must go on
    pair.breakLink();
    // The check sleeps in real time, so it wakes despite the time scale of 0 and finds the broken
    // link. The handling also sets the scale back to 1, or the page loaded next would stay frozen.
    runSeconds(1.1);
    EXPECT_FALSE(connection().Connected());
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(lostPageLoaded());
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_FALSE(flow.isTaskRunning(flow.waitOnEnemiesToFinishGameTask));
    EXPECT_EQ(count(LogLevel::Error, "Lost Connection to other Device"), 1);
    // The listener of the lost race is gone: a late message cannot call into the replaced scene.
    peerSends(MessageStructs::Keys::RACE_RESULTS_CONTINUE, MessageStructs::EmptyMessage{});
    // Long enough for several more checks. A check that went on after the loss would raise the
    // loss count to 2.
    runSeconds(3.0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(connection().IsChecking());
}

// A plug-in whose reset takes effect later, as the TCP link's does (its sockets live on their own
// thread): right after a reset it still reports the old connection.
class SlowResetPlugin : public engine::link::LinkPlugin {
public:
    // Shares ownership of the wrapped plug-in and passes each call on to it except
    // resetConnection. After a reset isConnected therefore still gives true, which is the
    // situation the restart test needs.
    explicit SlowResetPlugin(std::shared_ptr<engine::link::LinkPlugin> inner) : inner_(std::move(inner)) {}
    bool deviceSupportsBluetooth() override { return inner_->deviceSupportsBluetooth(); }
    bool bluetoothIsOn() override { return inner_->bluetoothIsOn(); }
    void initBluetoothAdapter() override { inner_->initBluetoothAdapter(); }
    std::optional<std::vector<std::string>> getPairedDevices() override { return inner_->getPairedDevices(); }
    std::vector<std::string> getNewDiscoveredDevices() override { return inner_->getNewDiscoveredDevices(); }
    std::string getDeviceName() override { return inner_->getDeviceName(); }
    void makeDeviceVisible() override { inner_->makeDeviceVisible(); }
    void discoverNewDevices() override { inner_->discoverNewDevices(); }
    bool isDiscovering() override { return inner_->isDiscovering(); }
    void stopDiscovery() override { inner_->stopDiscovery(); }
    void buildServer() override { inner_->buildServer(); }
    bool connectToDevice(const std::string& address, int tries) override { return inner_->connectToDevice(address, tries); }
    bool isConnected() override { return inner_->isConnected(); }
    bool isServer() override { return inner_->isServer(); }
    void resetConnection() override {}  // the link thread has not got to it yet
    void syncTime() override { inner_->syncTime(); }
    bool timeSyncIsFinished() override { return inner_->timeSyncIsFinished(); }
    std::int64_t getTimeSyncResult() override { return inner_->getTimeSyncResult(); }
    void sendMessage(const engine::link::Bytes& record) override { inner_->sendMessage(record); }
    engine::link::Bytes fetchMessages() override { return inner_->fetchMessages(); }

private:
    std::shared_ptr<engine::link::LinkPlugin> inner_;
};

TEST_F(BluetoothConnectionTest, ARestartWithinASecondLeavesOneCheckRunning) {
    // The plug-in is swapped and the connector reset before anything is linked, so that no
    // connector made over the earlier plug-in stays in use.
    BluetoothAPI::SetPluginInstance(std::make_shared<SlowResetPlugin>(pair.first()));
    Connectivity::BluetoothConnector::ResetInstance();
    link();
    connection().Init();
    ASSERT_TRUE(connection().Connected());
    runSeconds(0.3);
    // The wait finds the link still up at once, while the old check sleeps until 1.0 s.
    connection().restartBluetooth();
    ASSERT_TRUE(connection().Connected());
    // The restart came at 0.3 s, so the old check would wake at 1.0 s and the new one at about 1.3
    // s. Running to 1.4 s takes both past a wake-up while the link is up, and the old one must end
    // there.
    runSeconds(1.1);
    pair.breakLink();
    runSeconds(2.5);
    // Two checks left running would each report the same loss.
    EXPECT_EQ(count(LogLevel::Error, "Lost Connection to other Device"), 1);
    EXPECT_EQ(losses, 1);
}

TEST_F(BluetoothConnectionTest, ATimedOutSynchronisationIsRetriedTwiceThenReportedFailed) {
    link();
    connection().Init();
    // An attempt gives up after 30 s. At 30.5 s the first has failed and the second is under way,
    // so the synchronisation is not yet reported as failed.
    runSeconds(30.5);
    EXPECT_EQ(count(LogLevel::Error, "Client: Wasn't able to fetch the timeSync result"), 1);
    EXPECT_TRUE(connection().IsSyncing());
    EXPECT_FALSE(connection().TimeSyncFailed());
    // At 90.5 s all three attempts have run out, the first and two retries, and only now does the
    // failure become final.
    runSeconds(60.0);
    EXPECT_EQ(count(LogLevel::Error, "Client: Wasn't able to fetch the timeSync result"), 3);
    EXPECT_TRUE(connection().TimeSyncFailed());
    EXPECT_FALSE(connection().IsSyncing());
    EXPECT_FALSE(connection().TimeSyncFinished());
}

TEST_F(BluetoothConnectionTest, ASecondAttemptCanStillSucceed) {
    pair.setClockOffsetMs(-40);
    link();
    connection().Init();
    // 35 s lies within the second attempt, which runs from 30 to 60 s. The negative offset checks
    // that the sign survives.
    runSeconds(35.0);
    peer().syncTime();
    runSeconds(1.1);
    EXPECT_TRUE(connection().TimeSyncFinished());
    EXPECT_EQ(connection().TimeSyncResult(), -40);
    EXPECT_FALSE(connection().TimeSyncFailed());
}

TEST_F(BluetoothConnectionTest, WithoutBluetoothNothingStarts) {
    // Support is switched off before the first call of connection(), so that Init meets a device
    // without Bluetooth. It logs the error and does not begin to wait for a link.
    pair.first()->setSupported(false);
    Connectivity::BluetoothConnector::ResetInstance();
    connection().Init();
    EXPECT_EQ(count(LogLevel::Error, "Bluetooth not supported"), 1);
    EXPECT_FALSE(connection().IsWaiting());
}

TEST_F(BluetoothConnectionTest, ASecondCopyRemovesItsOwnObjectAndLeavesTheFirst) {
    link();
    connection().Init();
    engine().runFrames(1);
    auto& second = engine().createObject(BluetoothConnection::kObjectName);
    // Taken while the object is alive. The plain reference is not usable once the object is
    // destroyed, whereas the ObjectRef then gives null.
    const engine::ObjectRef secondRef = second.ref();
    second.addComponent<BluetoothConnection>();
    engine().runFrames(1);
    EXPECT_EQ(secondRef.get(), nullptr) << "the newcomer removed its own object";
    ASSERT_EQ(engine().findComponents<BluetoothConnection>().size(), 1u);
    EXPECT_EQ(engine().findComponents<BluetoothConnection>().front(), &connection());
    // The newcomer's removal must not shut down the link that the first copy is watching.
    EXPECT_TRUE(connection().Connected());
}

}  // namespace
