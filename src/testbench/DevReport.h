// The developer run's report: it follows every car and test-scene subject each physics step
// (path length, top speed), prints "dev-lap" when a participant's lap counts, and at the end one
// "dev-report" line per followed object, all on standard output in key=value form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Component;
}

class DevReport : public engine::EngineSystem {
public:
    // After the physics world has stepped.
    int systemOrder() const override { return 50; }
    void onPhysicsStep(engine::Engine& engine, float dt) override;
    void onFrameEnd(engine::Engine& engine) override;

    void setOutput(std::FILE* out) { out_ = out; }
    // True once at least one participant is followed and every followed participant finished.
    bool allFinished() const;
    // The followed participants that have not finished, as "<name> (<purpose>)".
    std::vector<std::string> unfinished() const;
    // One "dev-report" line per followed object, in the order they were first seen.
    std::vector<std::string> reportLines() const;
    void print() const;

private:
    struct Followed {
        engine::ComponentRef<engine::Component> subject;
        std::string name, className, purpose = "-";
        bool hasParticipant = false;
        int32_t participantId = -1;
        float distance_m = 0.0f, topSpeed_ms = 0.0f, finalSpeed_ms = 0.0f, finalUpY = 1.0f;
        glm::vec3 lastPosition{0.0f};
        bool seen = false, finished = false;
        int laps = 0;
        int32_t lastLapOfficial = 0;
        int64_t lapStart_ms = 0;
        std::vector<std::pair<std::string, std::string>> extras;
    };
    Followed& follow(engine::Component& subject);
    void sample(engine::Engine& engine, Followed& f, engine::Component& subject);

    std::vector<Followed> followed_;
    std::FILE* out_ = stdout;
};
