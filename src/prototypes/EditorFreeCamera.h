// The route editor's free-flying camera: takes the scene's main camera from the race camera and
// flies it with keys the test cars do not use (I/K forward and back, J/L turn, U/O down and up,
// T/G pitch; Left Shift four times faster), so the author can look at any stretch of a route.
#pragma once

#include "engine/core/Component.h"

class EditorFreeCamera : public engine::Component {
public:
    float speed_ms = 25.0f;
    float turnRate_degs = 70.0f;
    float startLift_m = 35.0f;   // above the race camera's first pose
    float pitch_deg = 35.0f;     // looking down

    void onLateFrame() override;

private:
    bool taken_ = false;
    float yaw_deg_ = 0.0f;
};
