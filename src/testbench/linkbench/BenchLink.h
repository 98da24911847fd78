// Links a bench process to another through the live connector: with `connectTo` empty it builds
// the server (visible, so the other may connect) and logs "bench-link address=<address>"; with an
// address it connects to it. Once linked it runs the connector's receive pump.
#pragma once

#include <string>

#include "engine/core/Component.h"

class BenchLink : public engine::Component {
public:
    std::string connectTo;
    bool linked = false;

    void onStart() override;
    void onFrame() override;

private:
    bool pumping_ = false;
};
