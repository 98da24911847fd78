// The earlier link plug-in's seven methods, over the link transport (TcpLinkPlugin between two
// processes, MemoryLinkPair in tests). Unlike the live plug-in it calls the game back by method
// name: poll update() once per frame and it sends "bluetoothEnabled" ("true", once at the start),
// "connectionMade" ("1" when this side accepted the peer, "0" when it connected to one) and
// "setClockDifference" (the synchronised offset in ms) to the scene object it was given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/link/LinkPlugin.h"

namespace engine {
class Engine;
}

namespace engine::link {

class LegacyLinkPlugin {
public:
    LegacyLinkPlugin(std::shared_ptr<LinkPlugin> transport, std::string receiverObject);

    // Each entry "<address>|<name>" of the pairing list.
    std::vector<std::string> getAvailableDevices();
    // Whether the list changed since the last getAvailableDevices.
    bool isNewAvailableDevices();
    void buildServer();
    void connectToServer(const std::string& address);
    void synchronizeClocks(std::uint8_t unused);
    void sendMessage(const Bytes& frame);
    // What arrived since the last call, each frame behind a 4-byte big-endian length.
    Bytes fetchData();

    void update(Engine& engine);
    LinkPlugin* transport() const { return transport_.get(); }

private:
    void callBack(Engine& engine, const char* method, const std::string& text);

    std::shared_ptr<LinkPlugin> transport_;
    std::string receiver_;
    std::vector<std::string> lastDevices_;
    bool announced_ = false;
    bool connected_ = false;
    bool synced_ = false;
    bool syncAsked_ = false;
};

}  // namespace engine::link
