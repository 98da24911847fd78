// The legacy link's bench (scene "Test-LegacyLink"): two processes, one started with
// --set LegacyLinkBench.connectTo=<the other's address>, the other waiting as the server. Once
// linked each side sends a record of types 1, 5 and 7 to 10 every 0.5 s and logs every record it
// takes as "legacy-record type=<t> <RecordName> sendTime=<ms>".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class LegacyLinkBench : public engine::Component {
public:
    static constexpr const char* kObjectName = "LegacyLink";
    static constexpr std::int64_t kSendInterval_ms = 500;

    std::string connectTo;  // empty: wait as the server

    void onStart() override;
    void onFrame() override;

private:
    void sendAll();
    void logTaken();

    bool asked_ = false;
    int frames_ = 0;
    std::int64_t lastSend_ = 0;
};
