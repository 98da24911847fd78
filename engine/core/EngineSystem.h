// A platform service that takes part in the frame: input, agent decisions, physics, rendering,
// sound. Each has a null version, so headless runs are the same loop with null services.
#pragma once

#include <cstdint>

namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each phase.
    virtual int systemOrder() const { return 0; }

    virtual void onFrameBegin(Engine& /*engine*/) {}                   // poll input
    virtual void onAfterComponentsFixedStep(Engine& /*engine*/, float /*dt*/) {}  // serve agent decisions
    virtual void onPhysicsStep(Engine& /*engine*/, float /*dt*/) {}    // step the world, dispatch events
    virtual void onFrameEnd(Engine& /*engine*/) {}                     // render, then sound

private:
    friend class Engine;
    std::uint64_t calledInPass_ = 0;  // the engine's last pass over its systems that called this one
};

}  // namespace engine
