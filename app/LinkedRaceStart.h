// The two-player versus race started from the command line, without the menu's pairing screens:
// the server opens the link and waits for one player; the client connects to the given address
// (or the first game discovery finds); after the clock synchronisation the two exchange the race
// set-up as the menu's ready handshake does and both hand over to the game flow. Each step has a
// time limit; a missed one ends the run with exit code 3 and a line saying why, as a lost link does
// in a headless run (a window shows the connection-lost page instead).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "multiplayer/MessageKeys.h"

class BluetoothConnection;
namespace engine {
class Engine;
}

class LinkedRaceStart : public engine::Component {
public:
    static constexpr int kExitLinkFailed = 3;
    static constexpr double kLinkLimit_s = 60.0;
    static constexpr double kDiscovery_s = 15.0;
    static constexpr double kCountdownLimit_s = 60.0;  // from the end of the clock synchronisation
    static constexpr double kExitAfterResults_s = 2.0;  // so the other game hears this one's finish

    // Makes the link object and this starter (both kept across scenes) and begins.
    static LinkedRaceStart& Begin(engine::Engine& engine, const QuickRaceOptions& options);

    void onDestroy() override;

    // After each frame, with the race end's verdict (once the results list both players): the
    // exit code once the run is over.
    std::optional<int> AfterFrame(std::optional<int> raceOver);

private:
    engine::Task Run();
    engine::Task ConnectAsClient();
    void Fail(const std::string& why);
    void SendOwnSetUp(MessageStructs::Keys key);
    bool CountdownRuns() const;

    QuickRaceOptions options_;
    BluetoothConnection* connection_ = nullptr;
    std::optional<int> exitCode_;
    std::optional<double> resultsAt_s_;
    bool lost_ = false;
    bool lossReported_ = false;
};
