// What the game reads about input in one frame: touches, screen size, accelerometer and keys.
// Sources feed raw events between frames; beginFrame() turns them into per-frame phases.
//
// Nothing a player does is lost to frame timing: a tap that begins and ends between two frames
// shows as Began in one frame and Ended in the next, and a key pressed and released within one
// frame reports both down and up in that frame.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    // Reads.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const Touch* findTouch(int fingerId) const;

    glm::ivec2 screenSize() const { return screenSize_; }
    int screenWidth() const { return screenSize_.x; }
    int screenHeight() const { return screenSize_.y; }

    // In units of standard gravity; x > 0 when the device is tilted to the right.
    glm::vec3 acceleration() const { return acceleration_; }
    float accelerationX() const { return acceleration_.x; }

    bool getKey(Key key) const { return held_.test(index(key)); }
    bool getKeyDown(Key key) const { return down_.test(index(key)); }
    bool getKeyUp(Key key) const { return up_.test(index(key)); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    // Text typed since the previous frame (UTF-8, as the window's text input composed it), and
    // how many times the erase key went down or repeated (a press counts once, each repeat of
    // the held key once more): editing follows the keyboard's repeat.
    const std::string& typedText() const { return typed_; }
    int typedBackspaces() const { return backspaces_; }

    // Start of a frame: ended touches leave, the rest become Stationary, key edges clear,
    // and events held back from the previous frame apply.
    void beginFrame();

    // Events from sources.
    void pressKey(Key key);
    void releaseKey(Key key);
    void typeText(std::string_view utf8);
    void typeBackspace() { ++backspaces_; }
    void touchDown(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchUp(int fingerId, glm::vec2 position);
    void touchCancel(int fingerId);
    // Ends every touch and releases every key, e.g. when the window loses focus.
    void releaseAll();
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
    void setAcceleration(glm::vec3 acceleration) { acceleration_ = acceleration; }
    void setAccelerationX(float x) { acceleration_.x = x; }

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct HeldEvent {
        EventKind kind;
        int fingerId;
        glm::vec2 position;
    };

    static size_t index(Key key) { return static_cast<size_t>(key); }
    Touch* findTouchMutable(int fingerId);
    bool hasHeldEvent(int fingerId) const;
    void apply(const HeldEvent& event);
    void endTouch(int fingerId, glm::vec2 position, TouchPhase phase, EventKind kind);

    std::vector<Touch> touches_;
    std::vector<HeldEvent> heldBack_;  // applied at the start of the next frame, in order
    glm::ivec2 screenSize_{1280, 720};
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};  // lying flat on a table
    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> up_;
    std::string typed_;
    int backspaces_ = 0;
};

}  // namespace engine
