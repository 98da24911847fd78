// Scheduled input events.
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

// Actions for the same frame run in the order they were added. Returning the source lets calls be
// chained.
ScriptedInputSource& ScriptedInputSource::at(int64_t frame, Action action) {
    script_[frame].push_back(std::move(action));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::keyDown(int64_t frame, Key key) {
    return at(frame, [key](InputState& s) { s.pressKey(key); });
}

ScriptedInputSource& ScriptedInputSource::keyUp(int64_t frame, Key key) {
    return at(frame, [key](InputState& s) { s.releaseKey(key); });
}

// The key is down for `frames` frames: keyHold(10, key, 3) holds it in frames 10, 11 and 12 and
// reports it up in 13. With 0, press and release land in one poll and that frame reports both
// edges.
ScriptedInputSource& ScriptedInputSource::keyHold(int64_t frame, Key key, int64_t frames) {
    keyDown(frame, key);
    return keyUp(frame + frames, key);
}

ScriptedInputSource& ScriptedInputSource::touchBegin(int64_t frame, int fingerId, glm::vec2 position) {
    return at(frame, [=](InputState& s) { s.touchDown(fingerId, position); });
}

ScriptedInputSource& ScriptedInputSource::touchMove(int64_t frame, int fingerId, glm::vec2 position) {
    return at(frame, [=](InputState& s) { s.touchMove(fingerId, position); });
}

ScriptedInputSource& ScriptedInputSource::touchEnd(int64_t frame, int fingerId, glm::vec2 position) {
    return at(frame, [=](InputState& s) { s.touchUp(fingerId, position); });
}

// With `frames` at 0 both events arrive in one poll; InputState then holds the end back, so the
// touch shows as Began and ends a frame later.
ScriptedInputSource& ScriptedInputSource::tap(int64_t frame, int fingerId, glm::vec2 position, int64_t frames) {
    touchBegin(frame, fingerId, position);
    return touchEnd(frame + frames, fingerId, position);
}

// The value stays until another action changes it, since beginFrame() does not reset the
// acceleration.
ScriptedInputSource& ScriptedInputSource::accelerationX(int64_t frame, float x) {
    return at(frame, [x](InputState& s) { s.setAccelerationX(x); });
}

ScriptedInputSource& ScriptedInputSource::screenSize(int64_t frame, glm::ivec2 size) {
    return at(frame, [size](InputState& s) { s.setScreenSize(size); });
}

// Counts actions, not frames, so a tap that has not started counts as two.
size_t ScriptedInputSource::pendingCount() const {
    size_t n = 0;
    for (const auto& [frame, actions] : script_) n += actions.size();
    return n;
}

void ScriptedInputSource::poll(Engine& engine, InputState& state) {
    // Anything scheduled for a frame already past (a script made late) arrives now rather than never.
    const int64_t now = engine.time().frameCount;
    // Relies on script_ being ordered by frame: the first entry is the earliest, and the loop
    // stops at the first one still in the future.
    while (!script_.empty() && script_.begin()->first <= now) {
        // Taken out of script_ before running, so an action that schedules more does not change
        // the list being walked. Anything it adds for this frame or earlier is picked up by the
        // next pass of the loop, within the same poll.
        auto actions = std::move(script_.begin()->second);
        script_.erase(script_.begin());
        for (auto& action : actions) action(state);
    }
}

}  // namespace engine
