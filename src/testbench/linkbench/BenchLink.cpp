/*
 * Brings up one end of a link at start, as server or client depending on connectTo, then polls the
 * connector each frame and starts the receive pump once the link stands.
 */
#include "testbench/linkbench/BenchLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/link/TcpLinkPlugin.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnector.h"

void BenchLink::onStart() {
    auto& connector = Connectivity::BluetoothConnector::Instance();
    // The cast gives null for any other plug-in, and then no address is logged.
    if (auto* tcp = dynamic_cast<engine::link::TcpLinkPlugin*>(BluetoothAPI::PluginInstance().get()))
        engine::Log::info("bench-link address={}", tcp->address());
    if (connectTo.empty()) {
        connector.makeDeviceVisible();
        connector.buildServer();
        engine::Log::info("Building Server");
    } else {
        startTask(connector.establishConnection(
            connectTo, 30, [](const std::string&) { engine::Log::info("bench-link connected"); },
            [] { engine::Log::info("Connection timed out"); }));
    }
}

void BenchLink::onFrame() {
    auto& connector = Connectivity::BluetoothConnector::Instance();
    linked = connector.isConnected();
    // pumping_ is not cleared again, so a second pump is not started on later linked frames.
    if (linked && !pumping_) {
        pumping_ = true;
        startTask(connector.listenForMessages(0.0f));
    }
}
