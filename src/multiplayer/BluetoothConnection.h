// The component that brings the link up and keeps watch over it, on the scene object
// "BluetoothConnection" that survives scene changes so the race scenes find it by name. Once the
// plug-in reports a connection it runs the connection check (1 s), the receive pump (0.1 s) and the
// clock synchronisation (polled every 1 s, 30 s per attempt). Every wait is on real time: a paused
// race (time scale 0) must keep its link watched and fed.
#pragma once

#include <cstdint>
#include <functional>

#include "core/RaceTimeSubmitter.h"
#include "engine/core/FrameTask.h"
#include "multiplayer/BluetoothConnectionHooks.h"

namespace Connectivity {
class BluetoothConnector;
}

class BluetoothConnection : public BluetoothConnectionHooks, public RaceTimeSubmitter {
public:
    static constexpr const char* kConnectionLostScene = "Error-Connection-Lost";
    static constexpr double kWaitInterval_s = 1.0;
    static constexpr double kCheckInterval_s = 1.0;
    static constexpr float kPumpInterval_s = 0.1f;
    static constexpr int kSyncLimit_s = 30;
    // A timed-out synchronisation is tried again this many times before it is given up.
    static constexpr int kSyncRetries = 2;

    void onCreate() override;
    void onDestroy() override;

    void Init();
    bool Connected() const override { return _connected; }
    bool Server() const override { return _server; }
    int64_t TimeSyncResult() const override;
    bool TimeSyncFinished() const override { return _timeSyncSuccessful; }
    // Every attempt timed out: the link stays up without a clock offset, so no race can start.
    bool TimeSyncFailed() const { return _timeSyncFailed; }

    void shutdownBluetooth();
    void Deactivate() { shutdownBluetooth(); }
    void restartBluetooth();

    // This phone's finishing time to the other phone (key SUBMIT_RACE_TIME), while linked.
    void SubmitRaceTime(int32_t participantID, int64_t raceTime_ms) override;

    // Called once when the check finds the link lost, before the connection-lost page loads (the
    // menu-less start ends the run there). Per thread, like the running engine.
    static void SetOnConnectionLost(std::function<void()> callback);

    // The running tasks, for tests.
    bool IsWaiting() const;
    bool IsChecking() const;
    bool IsSyncing() const;

private:
    engine::Task WaitForConnection();
    engine::Task CheckConnection(double interval_s);
    engine::Task SynchroniseClocks();
    void StartSync();
    void StopTask(engine::TaskHandle& handle);
    void OnConnectionLost();

    Connectivity::BluetoothConnector* _btConnector = nullptr;
    bool _connected = false;
    bool _server = false;
    bool _timeSyncSuccessful = false;
    bool _timeSyncFailed = false;
    int64_t _timeSyncResult = 0;
    engine::TaskHandle waitTask_;
    engine::TaskHandle checkTask_;
    engine::TaskHandle syncTask_;
    engine::TaskHandle pumpTask_;
};

// Registers the "BluetoothConnection" component type for template files.
void registerBluetoothConnectionComponent();
