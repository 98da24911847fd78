// The small link benches: the connect-and-send test, the clock synchronisation trigger, the
// paired-device logger, the test plug-in's smoke test and an empty message-controller stand-in.
#pragma once

#include <string>

#include "engine/core/Component.h"

class establishConnectionWithDevice : public engine::Component {
public:
    std::string macAddress;  // the server to connect to (scene value)
    void onStart() override;
};

class TimeSynchroniser : public engine::Component {
public:
    static constexpr int kTimeout_s = 50;
    void SyncTimeAsServer();
    void GetSyncTimeAsClient();
    void GotTimeSync(long long) {}
    void FailedTimeSync() {}
};

class TestGameManager : public engine::Component {
public:
    void onStart() override;
    void getPairedDevices();
};

// The separate test plug-in exists only on Android: off it the elapsed time reads 0.
class PluginTest : public engine::Component {
public:
    static constexpr double kInterval_s = 5.0;
    double getElapsedTime() const { return 0.0; }
    void onStart() override;
};

class MessageControllerTest : public engine::Component {};
