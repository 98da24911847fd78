// The race camera's roll with the phone's tilt: sits on the rig's child "Tilting" and rolls it
// about its forward axis, keeping its own pitch and yaw.
#pragma once

#include "engine/core/Component.h"

class CameraTilter : public engine::Component {
public:
    bool active = false;
    float deviceTilt_DEG = 0.0f;  // the tilt steering value the camera copies from the car's input
    float scale = 0.0f;
    float deviceTiltSmoothed_DEG = 0.0f;

    static constexpr float kMaxRoll_DEG = 60.0f;

    void SetCamera(bool newActive, float newDeviceTilt_DEG, float newScale);

    // Runs after the per-frame updates, when the race camera has written this frame's values.
    void onLateFrame() override;
    // The roll in degrees this frame's values give (0 while inactive), before the scale.
    float CurrentRoll_DEG() const;
};
