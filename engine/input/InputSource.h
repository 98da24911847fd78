// Where input events come from: the window system, or a script for tests and headless runs.
#pragma once

namespace engine {

class Engine;
class InputState;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Feeds the events since the last poll into the state; called once per frame after
    // InputState::beginFrame. A source may ask the engine to quit (window closed).
    virtual void poll(Engine& engine, InputState& state) = 0;
};

// No input at all: the headless default.
class NullInputSource : public InputSource {
public:
    void poll(Engine&, InputState&) override {}
};

}  // namespace engine
