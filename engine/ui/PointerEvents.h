// Pointer events of the interface and the handler interfaces components implement to get
// them. Every finger is its own pointer (its touch id); the mouse is pointer 0. Events go to
// the topmost element under the pointer and bubble up to the first ancestor with a handler.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin, y up
    glm::vec2 delta{0.0f};          // pixels since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    bool dragging = false;
    ObjectRef pressed;        // the object that took the pointer-down
    ObjectRef hit;            // the topmost element under the pointer (may be empty)
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};
// A pointer that went down and came up on the same element without dragging.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& event) = 0;
};
// Drags start once a pointer moves past the drag threshold; the pressed element then gets
// its pointer-up (and no click) if the drag goes to another element, such as a scroll view.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent& /*event*/) {}
};
// The element that keeps focus after a press (an input field) and loses it to a press elsewhere.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
    virtual void onDeselect() = 0;
};

}  // namespace engine
