// Per-frame input phases from raw events.
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

const Touch* InputState::findTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* InputState::findTouchMutable(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputState::hasHeldEvent(int fingerId) const {
    return std::any_of(heldBack_.begin(), heldBack_.end(), [&](const HeldEvent& e) { return e.fingerId == fingerId; });
}

void InputState::beginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return !t.isDown(); });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    down_.reset();
    up_.reset();
    typed_.clear();
    backspaces_ = 0;

    // Re-applying may hold an event back once more (a tap that began and ended between frames
    // needs a frame for each end), so work on a copy.
    std::vector<HeldEvent> pending;
    pending.swap(heldBack_);
    for (const auto& e : pending) apply(e);
}

void InputState::apply(const HeldEvent& e) {
    switch (e.kind) {
        case EventKind::Down: touchDown(e.fingerId, e.position); break;
        case EventKind::Move: touchMove(e.fingerId, e.position); break;
        case EventKind::Up: touchUp(e.fingerId, e.position); break;
        case EventKind::Cancel: touchCancel(e.fingerId); break;
    }
}

void InputState::pressKey(Key key) {
    if (key == Key::Count || getKey(key)) return;  // auto-repeat is not a new press
    held_.set(index(key));
    down_.set(index(key));
    if (key == Key::Backspace) ++backspaces_;
}

void InputState::typeText(std::string_view utf8) { typed_.append(utf8); }

void InputState::releaseKey(Key key) {
    if (key == Key::Count || !getKey(key)) return;
    held_.reset(index(key));
    up_.set(index(key));
}

void InputState::touchDown(int fingerId, glm::vec2 position) {
    if (hasHeldEvent(fingerId)) {
        heldBack_.push_back({EventKind::Down, fingerId, position});
        return;
    }
    if (Touch* t = findTouchMutable(fingerId)) {
        if (!t->isDown()) {
            // The same finger id ended this frame; its new touch starts next frame.
            heldBack_.push_back({EventKind::Down, fingerId, position});
            return;
        }
        touchMove(fingerId, position);  // a down we already know of: just where it is now
        return;
    }
    touches_.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void InputState::touchMove(int fingerId, glm::vec2 position) {
    if (hasHeldEvent(fingerId)) {
        heldBack_.push_back({EventKind::Move, fingerId, position});
        return;
    }
    Touch* t = findTouchMutable(fingerId);
    if (!t || !t->isDown()) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began && t->deltaPosition != glm::vec2(0.0f)) t->phase = TouchPhase::Moved;
}

void InputState::touchUp(int fingerId, glm::vec2 position) {
    endTouch(fingerId, position, TouchPhase::Ended, EventKind::Up);
}

void InputState::touchCancel(int fingerId) {
    const Touch* t = findTouch(fingerId);
    endTouch(fingerId, t ? t->position : glm::vec2(0.0f), TouchPhase::Canceled, EventKind::Cancel);
}

void InputState::endTouch(int fingerId, glm::vec2 position, TouchPhase phase, EventKind kind) {
    if (hasHeldEvent(fingerId)) {
        heldBack_.push_back({kind, fingerId, position});
        return;
    }
    Touch* t = findTouchMutable(fingerId);
    if (!t || !t->isDown()) return;
    if (t->phase == TouchPhase::Began) {
        // Began this frame: let the game see it down for one frame before it ends.
        if (kind == EventKind::Up) touchMove(fingerId, position);
        heldBack_.push_back({kind, fingerId, position});
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = phase;
}

void InputState::releaseAll() {
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_.test(i)) releaseKey(static_cast<Key>(i));
    std::vector<int> ids;
    for (const auto& t : touches_)
        if (t.isDown()) ids.push_back(t.fingerId);
    for (int id : ids) touchCancel(id);
}

}  // namespace engine
