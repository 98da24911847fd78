// Input from a script: events scheduled for a frame number (engine.time().frameCount at the
// start of that frame) arrive in exactly that frame. Tests and headless runs drive the game with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    using Action = std::function<void(InputState&)>;

    // Every call schedules one event; several in one frame apply in the order scheduled.
    ScriptedInputSource& at(int64_t frame, Action action);
    ScriptedInputSource& keyDown(int64_t frame, Key key);
    ScriptedInputSource& keyUp(int64_t frame, Key key);
    // Presses the key at `frame` and releases it `frames` frames later.
    ScriptedInputSource& keyHold(int64_t frame, Key key, int64_t frames);
    ScriptedInputSource& touchBegin(int64_t frame, int fingerId, glm::vec2 position);
    ScriptedInputSource& touchMove(int64_t frame, int fingerId, glm::vec2 position);
    ScriptedInputSource& touchEnd(int64_t frame, int fingerId, glm::vec2 position);
    // A touch down at `frame` and up `frames` frames later, at one place.
    ScriptedInputSource& tap(int64_t frame, int fingerId, glm::vec2 position, int64_t frames = 1);
    ScriptedInputSource& accelerationX(int64_t frame, float x);
    ScriptedInputSource& screenSize(int64_t frame, glm::ivec2 size);

    // Events not yet delivered.
    size_t pendingCount() const;

    void poll(Engine& engine, InputState& state) override;

private:
    std::map<int64_t, std::vector<Action>> script_;
};

}  // namespace engine
