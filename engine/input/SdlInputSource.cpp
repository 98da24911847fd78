// SDL events to input state.
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/render/gl/SdlWindow.h"

namespace engine {
namespace {

// Physical key positions, so W/A/S/D sit under the same fingers on every keyboard layout.
Key toKey(SDL_Scancode code) {
    // The letter, digit and F-key branches map by offset, so they depend on the order of Key: A to
    // Z must start at value 0, and Num1 to Num9 and F1 to F12 must each run without gaps.
    // SDL_SCANCODE_D is 3 past SDL_SCANCODE_A and becomes the Key with value 3. Inserting an
    // enumerator inside one of these runs would shift the keys after it without a compile error.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return static_cast<Key>(code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL numbers the 0 key after 9, not before 1, so the digit range above cannot cover it.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::Count;
    }
}

}  // namespace

// Keeps a reference to the window, which must therefore outlive this object. The loop stops at the
// first accelerometer that opens; one that fails to open leaves sensor_ null and the search goes
// on. If none opens, poll takes the tilt from the keys instead.
SdlInputSource::SdlInputSource(SdlWindow& window) : window_(window) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            Log::info("input: accelerometer \"{}\"", SDL_SensorGetDeviceName(i));
            break;
        }
    }
    // Touch screens also send synthetic mouse events; we read the touches themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Typed text (composed by the keyboard layout, UTF-8) for the focused input field.
    SDL_StartTextInput();
}

SdlInputSource::~SdlInputSource() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

// Translates SDL's finger id into the small id the game sees. Only a finger-down event passes
// create as true; motion and release of a finger that was never recorded get -1, which poll uses
// to drop the event.
int SdlInputSource::fingerFor(long long sdlFinger, bool create) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id from 1: finger ids stay small, as the game expects of a touch screen.
    int id = 1;
    // Tries ids upwards until no finger in the map uses the candidate. With 1 and 3 in use, 1 is
    // taken and 2 is free; the break leaves before ++id runs, so id is still 2 afterwards.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [sdl, ours] : fingers_) taken = taken || ours == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

// The order matters: the screen size is set first, then the whole SDL queue is drained, and key
// tilt comes last so that it sees the key changes of this same frame.
void SdlInputSource::poll(Engine& engine, InputState& state) {
    const glm::ivec2 drawable = window_.drawableSize();
    const glm::ivec2 windowSize = window_.windowSize();
    state.setScreenSize(drawable);
    // Mouse coordinates are window points, top-left origin; touches are in drawable pixels, bottom-left.
    const glm::vec2 pointScale = windowSize.x > 0 && windowSize.y > 0
                                     ? glm::vec2(drawable) / glm::vec2(windowSize)
                                     : glm::vec2(1.0f);
    // With a window of 800x600 points and a drawable of 1600x1200 pixels the scale is 2, so the
    // mouse at (100, 50) becomes (200, 1100). A window with a zero side uses scale 1 to avoid
    // dividing by zero.
    auto fromMouse = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * pointScale.x,
                         static_cast<float>(drawable.y) - static_cast<float>(y) * pointScale.y);
    };
    // SDL gives finger positions as fractions of the window with y down, so they need no point
    // scale: (0.25, 0.25) on a 1600x1200 drawable becomes (400, 900).
    auto fromFinger = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y));
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Quit events bypass the observer, so it cannot keep the window from closing. The observer
        // gets a pointer to a local that the next event overwrites, so it must not keep it.
        if (observer_ && e.type != SDL_QUIT && observer_(&e)) continue;
        switch (e.type) {
            case SDL_QUIT: engine.requestQuit(); break;
            case SDL_WINDOWEVENT:
                // Keys released while another window has focus would otherwise stay held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.releaseAll();
                break;
            case SDL_KEYDOWN:
                // Repeats sent by the system for a held key are skipped, so holding a key counts
                // as one press.
                if (!e.key.repeat) state.pressKey(toKey(e.key.keysym.scancode));
                // A held erase key repeats in text fields (the first press counts as a key press).
                if (e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) state.typeBackspace();
                break;
            case SDL_TEXTINPUT: state.typeText(e.text.text); break;
            case SDL_KEYUP: state.releaseKey(toKey(e.key.keysym.scancode)); break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events made from touches are also filtered by their id here; otherwise one
                // touch could show up both as its own finger and as finger 0.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    state.touchDown(0, fromMouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion without the left button held is plain hovering, with no finger 0 touch to
                // move.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    state.touchMove(0, fromMouse(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    state.touchUp(0, fromMouse(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
                state.touchDown(fingerFor(e.tfinger.fingerId, true), fromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (int id = fingerFor(e.tfinger.fingerId, false); id >= 0)
                    state.touchMove(id, fromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int id = fingerFor(e.tfinger.fingerId, false); id >= 0) {
                    // The touch ends before its id is given back. Once erased, the id is free for
                    // the next finger: if 1 and 2 are down and 1 lifts, the next finger to land is
                    // 1 again.
                    state.touchUp(id, fromFinger(e.tfinger.x, e.tfinger.y));
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            case SDL_SENSORUPDATE:
                // The event carries an instance id, not the device index used to open the sensor,
                // hence the lookup. Dividing by standard gravity turns m/s² into g, so a device at
                // rest reads a length of about 1.
                if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_)))
                    state.setAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                          SDL_STANDARD_GRAVITY);
                break;
            default: break;
        }
    }

    if (!sensor_) {
        // Real time, so the tilt still leans in while the game is paused (menus read it too).
        const float dt = engine.time().unscaledDeltaTime;
        const bool left = state.getKey(Key::Left) || state.getKey(Key::A);
        const bool right = state.getKey(Key::Right) || state.getKey(Key::D);
        state.setAccelerationX(keyTilt_.update(dt, left, right));
    }
}

}  // namespace engine
