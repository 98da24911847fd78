// The per-car input record. Every car control fills it (human cars from touch, tilt, buttons or
// keys once per rendered frame; opponents from their agent; the remote car from its messages) and
// the physics step reads only this record.
#pragma once

#include <cstdint>
#include <deque>

class RaceParticipant;
class Settings;
namespace engine {
class InputState;
}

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

    // Rewrites the record from this frame's input, once per rendered frame, as the saved steering
    // mode says: tilt and touch (right half throttle, left half alone brake and reverse, both drift,
    // a double tap on the right half requests the item), or the race interface's buttons of the
    // participant. On a desktop, in tilt mode, the keys drive while no finger or mouse button is down:
    // W / Up throttle, S / Down brake, A / Left and D / Right steer, Space drifts, a double tap on
    // W / Up requests the item. Reads the engine's input system (none: no input), the User's
    // settings, the frame time and Clock::Now().
    static void ReadInput(VehicleInput& currentInput, RaceParticipant* raceParticipant);
    // The same with every source given; frameTime_s is the scaled frame time, now_ms Clock ms.
    static void ReadInput(VehicleInput& currentInput, RaceParticipant* raceParticipant, const engine::InputState& state,
                          const Settings& settings, float frameTime_s, int64_t now_ms);
    // Keys only (A, D, W, S, Space), whatever the settings, without counting repeated item requests.
    static void ReadInput_KITest(VehicleInput& currentInput);
};
