// The driving arithmetic the character-controller test cars share: speed ramps toward its limits
// (taking over the speed the controller really made when a wall held it back) and a turn radius
// that grows with speed and with less steering.
#pragma once

namespace CharacterCarSteps {

struct Limits {
    float maxSpeed = 70.0f;                // m/s
    float maxSpeedBackwards = 20.0f;       // m/s
    float accelleration = 20.0f;           // m/s^2
    float accellerationBackwards = 20.0f;  // m/s^2
    float decelleration = 10.0f;           // m/s^2
};

// The speed after dt seconds with the vertical axis at `axis`; `madeSpeed` is the controller's
// horizontal speed of the last move.
float NextSpeed(float currentSpeed, float madeSpeed, float axis, const Limits& limits, float dt);
// radiusMin, plus the speed's share of maxSpeed (from 0.15 on) of the span to radiusMax, then
// the part of the way to radiusInfinite that the steering leaves out.
float TurnRadius(float speed, float maxSpeed, float steering, float radiusMin, float radiusMax, float radiusInfinite);

}  // namespace CharacterCarSteps
