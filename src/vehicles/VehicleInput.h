// The per-car input record. Every car control fills it (human cars from touch, tilt, buttons or
// keys once per rendered frame; opponents from their agent; the remote car from its messages) and
// the physics step reads only this record.
#pragma once

#include <cstdint>
#include <deque>

class RaceParticipant;

class VehicleInput {
public:
    enum class InputMethod { TILTING = 0, KEYBOARD = 1, KI = 2 };

    InputMethod input_Method = InputMethod::KEYBOARD;
    bool hasToStartBoosting = false;
    bool agressivelyTryingToBoost = false;
    float acceleration_Raw = 0.0f;       // -1 brake/reverse, 0 coast, 1 throttle
    float acceleration_Smoothed = 0.0f;
    bool drifting = false;
    float turn = 0.0f;                   // -1 left .. 1 right
    float deviceTilt_DEG = 0.0f;         // the unclamped tilt steering value (not degrees)
    // Stamped on the driving clock (DrivingTime::Now), which stops while paused, like every stamp
    // the driving model compares with its now.
    int64_t timeOfLastRawAccelerationChange = -1;  // ms
    bool gotNewKeyboardInput = false;
    int64_t timeOfLastAccelerationPress = -1;      // Clock ms
    bool isAccelerationCurrentlyPressed = false;
    std::deque<int64_t> lastBoostInputs;           // Clock ms of recent item requests
};
