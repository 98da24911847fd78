// A headless engine with the connector bound to one end of an in-memory link pair, a component
// to run the connector's frame tasks on, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/link/MemoryLinkPair.h"
#include "engine/link/RecordStream.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnector.h"
#include "support/EngineFixture.h"

namespace multiplayer_test {

class TaskHost : public engine::Component {};

class ConnectorFixture : public testsupport::EngineFixture {
protected:
    ConnectorFixture() {
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& text) { logs.push_back({level, text}); });
        BluetoothAPI::SetPluginInstance(pair.first());
        Connectivity::BluetoothConnector::ResetInstance();
    }
    ~ConnectorFixture() override {
        engine_.reset();  // stops the tasks before the connector they run on goes
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
        engine::Log::setCapture({});
    }

    Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }
    TaskHost& host() {
        if (!host_) host_ = &engine().createObject("host").addComponent<TaskHost>();
        return *host_;
    }
    // The second endpoint, playing the other phone.
    engine::link::MemoryLinkEndpoint& peer() { return *pair.second(); }
    void link() {
        peer().buildServer();
        pair.first()->connectToDevice(peer().address(), 1);
        ASSERT_TRUE(pair.first()->isConnected());
    }
    template <class T>
    void peerSends(MessageStructs::Keys key, const T& record) {
        peer().sendMessage(MessageProcessingUtils::AppendKey(MessageStructs::keyByte(key),
                                                             MessageProcessingUtils::ConvertStructToByteArray(record)));
    }
    int count(engine::LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& [l, text] : logs) n += (l == level && text.find(part) != std::string::npos) ? 1 : 0;
        return n;
    }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> logs;
    engine::link::MemoryLinkPair pair;
    TaskHost* host_ = nullptr;
};

}  // namespace multiplayer_test
