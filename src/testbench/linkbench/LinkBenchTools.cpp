/*
 * Small components that each try out one part of the connector or the task system.
 * establishConnectionWithDevice picks a role at start and passes a test message from client to
 * server. The others trigger clock synchronisation, list paired devices, or log at a steady
 * interval. The connector is reached through link().
 */
#include "testbench/linkbench/LinkBenchTools.h"

#include "engine/core/Log.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/ConnectivityExceptions.h"
#include "multiplayer/TestMessage.h"

namespace {
Connectivity::BluetoothConnector& link() { return Connectivity::BluetoothConnector::Instance(); }
constexpr int kPairedDevicesForClient = 4;  // with fewer paired devices this phone waits as the server
}  // namespace

void establishConnectionWithDevice::onStart() {
    auto& connector = link();
    // The pump starts before the role is chosen, so both server and client receive.
    startTask(connector.listenForMessages(1.0f));
    const auto paired = connector.getPairedDevices();
    // Both conditions must hold for the server role: three paired devices and no address wait as
    // the server, while a set address makes this the client even with none paired.
    if (static_cast<int>(paired.size()) < kPairedDevicesForClient && macAddress.empty()) {
        connector.makeDeviceVisible();
        connector.buildServer();
        engine::Log::info("Building Server");
        // The listener takes no argument, so it fetches the key's messages itself and logs each
        // one.
        connector.registerMessageListenerForKey(0, [] {
            for (const auto& m : link().getMessagesOfType<MessageStructs::TestMessage>(std::uint8_t{0})) {
                engine::Log::info("3333");
                engine::Log::info("Message i: {}", m.i);
            }
        });
        return;
    }
    // The test message goes out from the success callback, because there is no link to send on
    // before that.
    startTask(connector.establishConnection(
        macAddress, 30, [](const std::string&) { link().sendMessage(std::uint8_t{0}, MessageStructs::TestMessage(10)); },
        [] { engine::Log::info("Connection timed out"); }));
}

void TimeSynchroniser::SyncTimeAsServer() {
    // The callbacks hold this component, so it must still exist when the synchronisation ends or
    // times out.
    startTask(link().syncTimeServer(kTimeout_s, [this](std::int64_t r) { GotTimeSync(r); }, [this] { FailedTimeSync(); }));
}

void TimeSynchroniser::GetSyncTimeAsClient() {
    startTask(link().getsyncTimeClient(kTimeout_s, [this](std::int64_t r) { GotTimeSync(r); }, [this] { FailedTimeSync(); }));
}

void TestGameManager::onStart() {
    // Merely asking for the instance is the check: a device without Bluetooth shows itself by the
    // exception, which is logged instead of stopping the start.
    try {
        link();
    } catch (const ConnectivityExceptions::BluetoothNotSupportedException& e) {
        engine::Log::error("Bluetooth not supported: {}", e.what());
    }
}

void TestGameManager::getPairedDevices() {
    for (const auto& d : link().getPairedDevices()) engine::Log::info("{}: {}", d.mac, d.name);
}

void PluginTest::onStart() {
    // Logs first and waits afterwards, so the first value appears at once and the next after five
    // seconds. The component is passed as a parameter so that it stays in the coroutine's frame.
    startTask([](PluginTest* self) -> engine::Task {
        for (;;) {
            engine::Log::info("{}", self->getElapsedTime());
            co_await engine::waitSeconds(kInterval_s);
        }
    }(this));
}
