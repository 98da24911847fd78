/*
 * Forwards a small callback-style link interface to a polled LinkPlugin. Requests such as
 * connecting or synchronising only start work on the transport; update then compares the
 * transport's state with flags kept from earlier calls and reports changes by method name to the
 * scene object called receiver_. The device list handed out last is kept too, as the baseline for
 * detecting a new one. With a null transport the calls do nothing or return an empty or false
 * result.
 */
#include "engine/link/LegacyLinkPlugin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::link {

LegacyLinkPlugin::LegacyLinkPlugin(std::shared_ptr<LinkPlugin> transport, std::string receiverObject)
    : transport_(std::move(transport)), receiver_(std::move(receiverObject)) {}

std::vector<std::string> LegacyLinkPlugin::getAvailableDevices() {
    std::vector<std::string> out;
    if (!transport_) return out;
    if (auto pairs = transport_->getPairedDevices())
        for (size_t i = 0; i + 1 < pairs->size(); i += 2) out.push_back((*pairs)[i] + "|" + (*pairs)[i + 1]);
    lastDevices_ = out;
    return out;
}

// Does not store the new list, so it keeps returning true until getAvailableDevices is called. The
// comparison covers order as well as content.
bool LegacyLinkPlugin::isNewAvailableDevices() {
    if (!transport_) return false;
    std::vector<std::string> now;
    if (auto pairs = transport_->getPairedDevices())
        for (size_t i = 0; i + 1 < pairs->size(); i += 2) now.push_back((*pairs)[i] + "|" + (*pairs)[i + 1]);
    return now != lastDevices_;
}

void LegacyLinkPlugin::buildServer() {
    if (!transport_) return;
    // The earlier plug-in took any phone that asked, paired or not.
    transport_->makeDeviceVisible();
    transport_->buildServer();
}

void LegacyLinkPlugin::connectToServer(const std::string& address) {
    if (transport_) transport_->connectToDevice(address, 3);
}

void LegacyLinkPlugin::synchronizeClocks(std::uint8_t) {
    if (!transport_) return;
    syncAsked_ = true;
    // Clearing this lets update report a result again when clocks are synchronised a second time
    // on one connection.
    synced_ = false;
    transport_->syncTime();
}

void LegacyLinkPlugin::sendMessage(const Bytes& frame) {
    if (transport_ && transport_->isConnected()) transport_->sendMessage(frame);
}

Bytes LegacyLinkPlugin::fetchData() { return transport_ ? transport_->fetchMessages() : Bytes{}; }

void LegacyLinkPlugin::callBack(Engine& engine, const char* method, const std::string& text) {
    SceneObject* target = engine.findIncludingInactive(receiver_);
    if (target == nullptr || target->sendMessage(method, text) == 0)
        Log::warning("legacy link: nobody named \"{}\" takes {}", receiver_, method);
}

void LegacyLinkPlugin::update(Engine& engine) {
    if (!transport_) return;
    if (!announced_) {
        announced_ = true;
        callBack(engine, "bluetoothEnabled", transport_->bluetoothIsOn() ? "true" : "false");
    }
    const bool connected = transport_->isConnected();
    // Only the step from unconnected to connected is reported. Losing the link sends nothing; it
    // just readies this check for the next connection.
    if (connected && !connected_) callBack(engine, "connectionMade", transport_->isServer() ? "1" : "0");
    connected_ = connected;
    // syncAsked_ stays set, so a synchronisation that finishes after a reconnect is reported even
    // if this side did not ask again.
    if (!connected) synced_ = false;
    if (syncAsked_ && !synced_ && transport_->timeSyncIsFinished()) {
        synced_ = true;
        callBack(engine, "setClockDifference", std::to_string(transport_->getTimeSyncResult()));
    }
}

}  // namespace engine::link
