// Pointer streams to element events.
#include "engine/ui/PointerDispatcher.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

// Collects the handlers before any is called, so no callback runs during the walk over the
// components. The cast goes from the component to a handler interface that is not itself a
// Component.
template <typename Handler>
std::vector<Handler*> handlersOn(SceneObject& o) {
    std::vector<Handler*> out;
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get())) out.push_back(h);
    return out;
}

// The first object from `o` upward that has a handler of this kind.
template <typename Handler>
SceneObject* handlerObject(SceneObject* o) {
    // Disabled components do not count as handlers, so an object whose handlers are all disabled
    // lets the event pass on to its ancestors.
    for (; o; o = o->parent())
        if (o->activeInHierarchy() && !handlersOn<Handler>(*o).empty()) return o;
    return nullptr;
}

// Accepts null and inactive objects and does nothing for them, so callers can pass on whatever an
// ObjectRef yields.
template <typename Handler, typename Fn>
void send(SceneObject* o, Fn&& fn) {
    if (!o || !o->activeInHierarchy()) return;
    for (Handler* h : handlersOn<Handler>(*o)) fn(*h);
}

SceneObject* hitObject(Engine& engine, glm::vec2 p) {
    Graphic* g = UiRaycaster::raycast(engine, p);
    return g ? &g->object() : nullptr;
}

}  // namespace

// An entry alone does not mean a press, since move() also creates one for a hovering pointer.
bool PointerDispatcher::isDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

int PointerDispatcher::downCount() const {
    int n = 0;
    for (const auto& [id, p] : pointers_) n += p.down ? 1 : 0;
    return n;
}

SceneObject* PointerDispatcher::pressed(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

// Null until the threshold is passed, even though the drag candidate is already chosen at the
// press.
SceneObject* PointerDispatcher::dragged(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() || !it->second.event.dragging ? nullptr : it->second.drag.get();
}

// The new selection is stored before the callbacks, so a handler that asks selected() gets the new
// object. The old element is told first: an input field ends its edit before the next one takes
// focus.
void PointerDispatcher::setSelected(SceneObject* object) {
    SceneObject* old = selected_.get();
    if (old == object) return;
    selected_ = object ? object->ref() : ObjectRef{};
    if (old) send<SelectHandler>(old, [](SelectHandler& h) { h.onDeselect(); });
    if (object) send<SelectHandler>(object, [](SelectHandler& h) { h.onSelect(); });
}

// Going from one button to another in the same panel exits the first and enters the second, while
// the panel, an ancestor of both, hears nothing. A null hit exits the whole chain.
void PointerDispatcher::updateEnter(Pointer& p, SceneObject* hit) {
    SceneObject* old = p.enter.get();
    if (old == hit) return;
    // Exit the old chain up to the common ancestor, enter the new one.
    auto isAncestorOrSelf = [](SceneObject* a, SceneObject* of) {
        for (SceneObject* o = of; o; o = o->parent())
            if (o == a) return true;
        return false;
    };
    for (SceneObject* o = old; o && !isAncestorOrSelf(o, hit); o = o->parent())
        send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(p.event); });
    for (SceneObject* o = hit; o && !isAncestorOrSelf(o, old); o = o->parent())
        send<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(p.event); });
    p.enter = hit ? hit->ref() : ObjectRef{};
}

void PointerDispatcher::down(Engine& engine, int id, glm::vec2 position) {
    if (isDown(id)) up(engine, id, pointers_[id].event.position);  // a lost release: finish the old press first
    Pointer& p = pointers_[id];
    p = Pointer{};
    p.down = true;
    p.event.pointerId = id;
    p.event.position = p.event.pressPosition = position;
    SceneObject* hit = hitObject(engine, position);
    p.event.hit = hit ? hit->ref() : ObjectRef{};
    updateEnter(p, hit);

    SceneObject* press = handlerObject<PointerDownHandler>(hit);
    SceneObject* click = handlerObject<PointerClickHandler>(hit);
    // An element with only a click handler still counts as the pressed one, so pressed() reports
    // it and move() can compare it with the drag target.
    if (!press) press = click;
    p.press = press ? press->ref() : ObjectRef{};
    p.clickTarget = click ? click->ref() : ObjectRef{};
    p.eligibleForClick = true;
    p.event.pressed = p.press;
    SceneObject* drag = handlerObject<DragHandler>(hit);
    p.drag = drag ? drag->ref() : ObjectRef{};

    // Focus moves to the pressed element that takes selection, or is dropped.
    SceneObject* selectable = handlerObject<SelectHandler>(hit);
    // Focus moves before the down event is sent. With nothing selectable under the pointer this
    // passes null, which clears the selection.
    setSelected(selectable);
    send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(p.event); });
}

void PointerDispatcher::move(Engine& engine, int id, glm::vec2 position) {
    Pointer& p = pointers_[id];
    p.event.pointerId = id;
    // Must come before the position is overwritten, or the delta would be zero.
    p.event.delta = position - p.event.position;
    p.event.position = position;
    SceneObject* hit = hitObject(engine, position);
    p.event.hit = hit ? hit->ref() : ObjectRef{};
    // Enter and exit follow only a hovering pointer; while pressed, the entered element stays the
    // one from the press.
    if (!p.down) {  // hovering (a mouse without its button)
        updateEnter(p, hit);
        return;
    }
    // Measured from the press, not from the last move, so slow movement adds up: an offset of (6,
    // 8) is exactly 10 and starts a drag at the default threshold. With no drag handler under the
    // press, no drag begins and the click stays possible.
    if (!p.event.dragging && p.drag.get() &&
        glm::length(position - p.event.pressPosition) >= dragThreshold) {
        p.event.dragging = true;
        send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onBeginDrag(p.event); });
        if (p.press.get() != p.drag.get()) {
            // The drag belongs to another element (a list under a button): the press ends without a click.
            send<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(p.event); });
            p.press = {};
            p.event.pressed = {};
        }
        // Applies also when one object takes both press and drag: it keeps its press until the
        // release but gets no click.
        p.eligibleForClick = false;
    }
    // The move that starts a drag also delivers the first onDrag, right after onBeginDrag.
    if (p.event.dragging) send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(p.event); });
}

void PointerDispatcher::up(Engine& engine, int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    // Runs the last stretch as a move first, so a release 50 pixels from the press starts a drag
    // and rules out the click.
    if (position != it->second.event.position) move(engine, id, position);
    Pointer& p = pointers_[id];
    SceneObject* hit = hitObject(engine, position);
    p.event.hit = hit ? hit->ref() : ObjectRef{};
    SceneObject* press = p.press.get();
    send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(p.event); });
    // Compares the objects that handle the click, not the graphics hit, so pressing a button's
    // label and releasing on its background still clicks.
    SceneObject* clickHere = handlerObject<PointerClickHandler>(hit);
    SceneObject* clickTarget = p.clickTarget.get();
    if (p.eligibleForClick && clickTarget && clickHere == clickTarget)
        send<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(p.event); });
    if (p.event.dragging) send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onEndDrag(p.event); });
    // A finger that leaves the screen leaves the element too.
    updateEnter(p, nullptr);
    // The entry goes with the release. A mouse still over the element gets a new one on its next
    // move, and with it a new enter event.
    pointers_.erase(id);
}

// Sends up, then end of drag, then exit, as a release does, but no click. A hovering pointer gets
// only the exit.
void PointerDispatcher::cancel(Engine& /*engine*/, int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.down) {
        send<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(p.event); });
        if (p.event.dragging) send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onEndDrag(p.event); });
    }
    updateEnter(p, nullptr);
    pointers_.erase(it);
}

// Each cancel erases its entry, so the loop takes the first one afresh instead of holding an
// iterator.
void PointerDispatcher::cancelAll(Engine& engine) {
    while (!pointers_.empty()) cancel(engine, pointers_.begin()->first);
}

}  // namespace engine
