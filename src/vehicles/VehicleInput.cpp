// Reading the local player's touches, tilt, keys or on-screen buttons into the input record.
#include "vehicles/VehicleInput.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/RaceParticipant.h"
#include "core/Settings.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "vehicles/DrivingTime.h"

namespace {

using engine::Key;
using InputMethod = VehicleInput::InputMethod;

constexpr int64_t kDoubleTapWindow_ms = 300;
constexpr int64_t kAggressiveWindow_ms = 1500;
constexpr size_t kAggressiveRequests = 5;
constexpr float kEaseRate = 0.09f;  // per 60th of a second, for throttle and key steering

// Which keys drive in the keyboard branch.
struct KeyMap {
    std::initializer_list<Key> throttle, brake, left, right, drift;
};

// The desktop's keys: the letters and the arrows both drive.
const KeyMap kDesktopKeys{{Key::W, Key::Up}, {Key::S, Key::Down}, {Key::A, Key::Left}, {Key::D, Key::Right},
                          {Key::Space}};
const KeyMap kTestKeys{{Key::W}, {Key::S}, {Key::A}, {Key::D}, {Key::Space}};

bool anyHeld(const engine::InputState& state, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key key) { return state.getKey(key); });
}

bool anyDrivingKeyHeld(const engine::InputState& state, const KeyMap& keys) {
    return anyHeld(state, keys.throttle) || anyHeld(state, keys.brake) || anyHeld(state, keys.left) ||
           anyHeld(state, keys.right) || anyHeld(state, keys.drift);
}

// Frame-time easing without a time-scale factor: the frame time is already scaled.
float easing(float frameTime_s, float rate) { return std::clamp(frameTime_s * rate * 60.0f, 0.0f, 1.0f); }

void easeToward(float& value, float target, float factor) { value += (target - value) * factor; }

float tiltResponsiveness(Settings::SteeringResponsivenessSetting setting) {
    switch (setting) {
        case Settings::SteeringResponsivenessSetting::LOW: return 3.0f;
        case Settings::SteeringResponsivenessSetting::HIGH: return 4.4f;
        default: return 3.6f;
    }
}

// Stamps a new throttle press; true when it came less than 300 ms after the previous one.
bool registerNewPress(VehicleInput& in, int64_t now_ms) {
    const bool doubleTap = in.timeOfLastAccelerationPress >= 0 && now_ms < in.timeOfLastAccelerationPress + kDoubleTapWindow_ms;
    in.timeOfLastAccelerationPress = now_ms;
    return doubleTap;
}

// Throttle held this frame: a press that was not held in the previous frame is a new press.
bool holdThrottle(VehicleInput& in, int64_t now_ms) {
    const bool request = !in.isAccelerationCurrentlyPressed && registerNewPress(in, now_ms);
    in.isAccelerationCurrentlyPressed = true;
    in.acceleration_Raw = 1.0f;
    return request;
}

// Returns the item request of the frame.
bool readKeyboard(VehicleInput& in, const engine::InputState& state, const KeyMap& keys, float frameTime_s,
                  int64_t now_ms) {
    const bool throttle = anyHeld(state, keys.throttle);
    const bool brake = anyHeld(state, keys.brake);
    const bool left = anyHeld(state, keys.left);
    const bool right = anyHeld(state, keys.right);
    const bool drift = anyHeld(state, keys.drift);
    bool request = false;
    if (throttle) {
        request = holdThrottle(in, now_ms);
    } else {
        in.acceleration_Raw = 0.0f;
        in.isAccelerationCurrentlyPressed = false;
    }
    if (brake) in.acceleration_Raw = -1.0f;
    in.drifting = drift;
    const float factor = easing(frameTime_s, kEaseRate);
    easeToward(in.turn, right ? 1.0f : (left ? -1.0f : 0.0f), factor);
    easeToward(in.acceleration_Smoothed, in.acceleration_Raw, factor);
    in.gotNewKeyboardInput = throttle || brake || left || right || drift;
    in.input_Method = InputMethod::KEYBOARD;
    in.deviceTilt_DEG = 0.0f;
    return request;
}

bool readButtons(VehicleInput& in, const RaceParticipant* participant, float frameTime_s, int64_t now_ms) {
    in.input_Method = InputMethod::KEYBOARD;
    in.deviceTilt_DEG = 0.0f;
    if (participant == nullptr) {
        in.acceleration_Raw = 0.0f;
        in.acceleration_Smoothed = 0.0f;
        in.turn = 0.0f;
        in.drifting = false;
        in.gotNewKeyboardInput = false;
        return false;
    }
    bool newPressRequest = false;
    if (participant->buttonInputBrake) {
        in.acceleration_Raw = -1.0f;
        in.isAccelerationCurrentlyPressed = false;
        in.drifting = true;
    } else {
        // The car accelerates by itself; letting go of the brake is a new press, so two quick
        // brake taps work like the double tap of the tilt mode.
        newPressRequest = holdThrottle(in, now_ms);
        in.drifting = false;
    }
    const float factor = easing(frameTime_s, kEaseRate);
    easeToward(in.turn, participant->buttonInputRight ? 1.0f : (participant->buttonInputLeft ? -1.0f : 0.0f), factor);
    easeToward(in.acceleration_Smoothed, in.acceleration_Raw, factor);
    in.gotNewKeyboardInput = true;
    return participant->buttonInputItem || newPressRequest;
}

bool readTiltAndTouch(VehicleInput& in, const engine::InputState& state, float responsiveness, float frameTime_s,
                      int64_t now_ms) {
    bool right = false;
    bool left = false;
    const float half = static_cast<float>(state.screenWidth()) * 0.5f;
    // A touch in its last frame still counts: a tap shorter than a frame is not lost.
    for (const engine::Touch& touch : state.touches()) (touch.position.x > half ? right : left) = true;

    bool request = false;
    if (right) {
        request = holdThrottle(in, now_ms);
    } else {
        in.isAccelerationCurrentlyPressed = false;
        in.acceleration_Raw = left ? -1.0f : 0.0f;
    }
    in.drifting = right && left;
    easeToward(in.acceleration_Smoothed, in.acceleration_Raw, easing(frameTime_s, kEaseRate));

    // A small lean steers gently, a moderate one peaks at 0.81, a full lean (|k ax| >= 1.25) saturates.
    float ax = state.accelerationX();
    if (!std::isfinite(ax)) ax = 0.0f;  // a sensor glitch must not turn into a NaN steering force
    float f = responsiveness * ax;
    f *= std::clamp(1.0f - std::fabs(f), 0.0f, 1.0f) + 0.8f;
    in.turn = std::clamp(f, -1.0f, 1.0f);
    in.deviceTilt_DEG = f;
    in.gotNewKeyboardInput = false;
    in.input_Method = InputMethod::TILTING;
    return request;
}

// Five item requests within 1500 ms raise the flag for this frame; at most four stay queued.
void trackAggressiveRequests(VehicleInput& in, bool request, int64_t now_ms) {
    in.agressivelyTryingToBoost = false;
    if (request) in.lastBoostInputs.push_back(now_ms);
    while (in.lastBoostInputs.size() >= kAggressiveRequests) {
        if (in.lastBoostInputs.front() > now_ms - kAggressiveWindow_ms) in.agressivelyTryingToBoost = true;
        in.lastBoostInputs.pop_front();
    }
}

void stampRawChange(VehicleInput& in, float previousRaw, int64_t now_ms) {
    if (in.acceleration_Raw != previousRaw || in.timeOfLastRawAccelerationChange == -1)
        in.timeOfLastRawAccelerationChange = now_ms;
}

const engine::InputState& currentInputState() {
    static const engine::InputState kNoInput;
    if (!engine::Engine::hasCurrent()) return kNoInput;
    const auto* input = engine::Engine::current().findSystem<engine::Input>();
    return input != nullptr ? input->state() : kNoInput;
}

float currentFrameTime() { return engine::Engine::hasCurrent() ? engine::Engine::current().time().frameDeltaTime : 0.0f; }

}  // namespace

void VehicleInput::ReadInput(VehicleInput& currentInput, RaceParticipant* raceParticipant) {
    // The driving model's pausable clock: the thrust ramp compares its own now with this stamp.
    ReadInput(currentInput, raceParticipant, currentInputState(), User::Instance().settings, currentFrameTime(),
              DrivingTime::Now());
}

void VehicleInput::ReadInput(VehicleInput& currentInput, RaceParticipant* raceParticipant,
                             const engine::InputState& state, const Settings& settings, float frameTime_s,
                             int64_t now_ms) {
    VehicleInput& in = currentInput;
    const float previousRaw = in.acceleration_Raw;
    bool request = false;
    if (settings.steeringModeSetting != Settings::SteeringModeSetting::TOUCHTILT) {
        request = readButtons(in, raceParticipant, frameTime_s, now_ms);
        // Repeated requests are not counted here, but a flag raised in an earlier tilt frame must not linger.
        in.agressivelyTryingToBoost = false;
    } else {
        // On a desktop the keys take over while no finger (or mouse button) is down,
        // and otherwise the arrow keys and A / D lean the virtual phone for the touch controls.
        if (state.touchCount() == 0 && anyDrivingKeyHeld(state, kDesktopKeys))
            request = readKeyboard(in, state, kDesktopKeys, frameTime_s, now_ms);
        else
            request = readTiltAndTouch(in, state, tiltResponsiveness(settings.steeringResponsivenessSetting),
                                       frameTime_s, now_ms);
        trackAggressiveRequests(in, request, now_ms);
    }
    in.hasToStartBoosting = request;
    stampRawChange(in, previousRaw, now_ms);
}

void VehicleInput::ReadInput_KITest(VehicleInput& currentInput) {
    const float previousRaw = currentInput.acceleration_Raw;
    const int64_t now_ms = DrivingTime::Now();
    currentInput.hasToStartBoosting =
        readKeyboard(currentInput, currentInputState(), kTestKeys, currentFrameTime(), now_ms);
    stampRawChange(currentInput, previousRaw, now_ms);
}
