// One finger on the screen (or the mouse standing in for one) as seen in the current frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Began: first frame of the touch. Moved / Stationary: later frames. Ended / Canceled: its last frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // stable while the finger is down; the mouse is finger 0
    glm::vec2 position{0.0f};  // pixels, origin at the bottom-left corner of the screen, y up
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;

    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace engine
