// Tilt from the keyboard where no accelerometer exists: the left / right arrows or A / D lean
// the "device" toward a full tilt of kFullTilt g, easing in and out so steering feels like tilting.
#pragma once

namespace engine {

class KeyTilt {
public:
    // 0.5 g saturates the game's tilt steering at every responsiveness setting.
    static constexpr float kFullTilt = 0.5f;
    // Seconds to lean from level to a full tilt (and back when the key is let go).
    static constexpr float kLeanSeconds = 0.25f;

    // Advances by dt seconds of real time; returns the accelerometer x in g.
    float update(float dtSeconds, bool left, bool right);
    float value() const { return value_; }
    void reset() { value_ = 0.0f; }

private:
    float value_ = 0.0f;
};

}  // namespace engine
