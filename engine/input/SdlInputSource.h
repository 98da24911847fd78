// Input from SDL: the mouse as finger 0, real touches as fingers 1 and up, keys, and the
// accelerometer when SDL reports one; otherwise the arrow keys or A / D stand in for tilt.
// Also turns closing the window into a quit request.
#pragma once

#include <functional>
#include <map>

#include "engine/input/InputSource.h"
#include "engine/input/KeyTilt.h"

namespace engine {

class SdlWindow;

class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(SdlWindow& window);
    ~SdlInputSource() override;

    void poll(Engine& engine, InputState& state) override;
    bool hasAccelerometer() const { return sensor_ != nullptr; }
    // Sees every window event first (the developer panels); true keeps it from the game.
    using EventObserver = std::function<bool(const void* sdlEvent)>;
    void setEventObserver(EventObserver observer) { observer_ = std::move(observer); }

private:
    int fingerFor(long long sdlFinger, bool create);

    SdlWindow& window_;
    void* sensor_ = nullptr;  // SDL_Sensor*
    KeyTilt keyTilt_;
    std::map<long long, int> fingers_;  // SDL finger id -> our finger id
    EventObserver observer_;
};

}  // namespace engine
