// --trace-cars: every car's position at every physics step, one CSV row each
// ("clock_ms,participant_id,side,x,y,z"; side "own" for a car driven here, "remote" for the other
// game's car). In a two-player race the client writes the server's clock, so the two files line up.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Component.h"

class CarTrace : public engine::Component {
public:
    // Starts a trace on a persistent object; false (with the reason on standard error) when the
    // file cannot be written.
    static bool Begin(engine::Engine& engine, const std::string& path);

    void onFixedStep() override;
    void onDestroy() override;

private:
    std::FILE* file_ = nullptr;
};
