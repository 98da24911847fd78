// What the race camera does: follow the car, fly along the way points, close in on the car,
// circle its target, or fly freely (tests). The race camera names it MainCameraControl::CameraMode.
#pragma once

#include <cstdint>

enum class RaceCameraMode : int32_t {
    FOLLOW_TARGET_SMOOTH = 0,
    CAMERA_RIDE_BEGINNING = 1,
    CAMERA_RIDE_BEGINNING_CLOSING_IN_ON_PLAYER = 2,
    ORBIT_TARGET = 3,
    MANUAL_FLY = 4,
};
