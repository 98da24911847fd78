// Turns pointer downs, moves and ups (one stream per finger) into element events: enter and
// exit, down, up, click, begin-drag, drag and end-drag, and moves the focus (the selected
// element) to what a press lands on. Fingers are independent: two held buttons each get their
// own down and up. A click needs the release over the pressed element and no drag in between.
#pragma once

#include <map>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class SceneObject;

class PointerDispatcher {
public:
    float dragThreshold = 10.0f;  // pixels a pointer moves before a press becomes a drag

    void down(Engine& engine, int pointerId, glm::vec2 position);
    void move(Engine& engine, int pointerId, glm::vec2 position);
    void up(Engine& engine, int pointerId, glm::vec2 position);
    // The finger left without a release (focus lost): up without a click.
    void cancel(Engine& engine, int pointerId);
    void cancelAll(Engine& engine);

    bool isDown(int pointerId) const;
    int downCount() const;
    // What the pointer pressed and drags; null when none.
    SceneObject* pressed(int pointerId) const;
    SceneObject* dragged(int pointerId) const;

    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* object);

private:
    struct Pointer {
        PointerEvent event;
        bool down = false;
        ObjectRef enter;      // the element under the pointer
        ObjectRef press;      // took the down (and gets the up)
        ObjectRef clickTarget;
        ObjectRef drag;       // has a drag handler
        bool eligibleForClick = false;
    };
    void updateEnter(Pointer& p, SceneObject* hit);

    std::map<int, Pointer> pointers_;
    ObjectRef selected_;
};

}  // namespace engine
