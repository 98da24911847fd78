// Dragging, inertia and edges of a scroll view.
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/TemplateRefs.h"

namespace engine {
namespace {

// How far content dragged past an edge by `over` actually moves: ever less, never more than the view.
float rubber(float over, float viewSize) {
    // Avoids dividing by an empty view; such a view lets nothing move past its edge.
    if (viewSize <= 0.0f) return 0.0f;
    // For a view of 100, a pull of 100 moves 1 - 1 / 1.55 of it, about 35, and a pull of 1000
    // about 85. The sign of `over` is kept.
    return (1.0f - 1.0f / ((std::abs(over) * 0.55f / viewSize) + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that takes about `smoothTime` seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and falls toward zero for large steps, so a long frame lands near the
    // target instead of blowing up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both sides agree when the step has passed the target, so it stops there with no velocity
    // left.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

void ScrollView::onCreate() {
    // A null result keeps the content or viewport already set from code.
    if (RectTransform* c = rectAtTemplatePath(object(), contentPath)) setContent(c);
    if (RectTransform* v = rectAtTemplatePath(object(), viewportPath)) setViewport(v);
}

void ScrollView::setContent(RectTransform* content) { content_ = ComponentRef<RectTransform>(content); }
void ScrollView::setViewport(RectTransform* viewport) { viewport_ = ComponentRef<RectTransform>(viewport); }

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return object().getComponent<RectTransform>();
}

void ScrollView::bounds(UiRect& view, UiRect& content) const {
    RectTransform* v = viewport();
    RectTransform* c = content_.get();
    view = v ? v->rect() : UiRect{};
    content = UiRect{};
    if (!v || !c) return;
    // Brings the Transforms up to date first, since the corners are read from them and an
    // ancestor's size may have changed.
    c->syncChain();
    // The content's corners in the viewport's space (any parents in between included).
    const auto corners = c->worldCorners();
    const glm::mat4 toView = v->transform().worldToLocal();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& w : corners) {
        // Taking the extremes of the four corners gives an upright box even when the content is
        // rotated.
        const glm::vec2 p(toView * glm::vec4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    content = {lo, hi - lo};
    // Content smaller than the view fills it around its pivot, so it has no room to scroll.
    for (int i = 0; i < 2; ++i) {
        const float excess = view.size[i] - content.size[i];
        if (excess > 0.0f) {
            // With a view of 100, content of 60 and pivot 1, min drops by the excess of 40 and max
            // stays put, so top-pivoted content rests against the top.
            content.min[i] -= excess * c->pivot()[i];
            content.size[i] = view.size[i];
        }
    }
}

// The correction that makes the content cover the view again once moved by `delta`. For a view of
// 0 to 100 and content of -50 to 150, a delta of 70 puts the low edge at 20, so the result is -20.
// An axis that is switched off gives zero.
glm::vec2 ScrollView::offset(glm::vec2 delta) const {
    UiRect view, content;
    bounds(view, content);
    glm::vec2 result(0.0f);
    if (movementType == MovementType::Unrestricted) return result;
    const glm::vec2 lo = content.min + delta, hi = content.max() + delta;
    if (horizontal) {
        if (lo.x > view.min.x)
            result.x = view.min.x - lo.x;
        else if (hi.x < view.max().x)
            result.x = view.max().x - hi.x;
    }
    if (vertical) {
        if (hi.y < view.max().y)
            result.y = view.max().y - hi.y;
        else if (lo.y > view.min.y)
            result.y = view.min.y - lo.y;
    }
    return result;
}

void ScrollView::setContentPosition(glm::vec2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    const glm::vec2 old = c->anchoredPosition();
    if (!horizontal) anchored.x = old.x;
    if (!vertical) anchored.y = old.y;
    // No change means no event, so a resting list does not notify its listeners.
    if (anchored == old) return;
    c->setAnchoredPosition(anchored);
    onValueChanged.invoke(normalizedPosition());
}

glm::vec2 ScrollView::normalizedPosition() const {
    UiRect view, content;
    bounds(view, content);
    glm::vec2 n(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float range = content.size[i] - view.size[i];
        if (range <= 1e-4f) {
            // With no room to scroll the ratio has no meaning, so this picks an end instead of
            // dividing by almost nothing.
            n[i] = view.min[i] > content.min[i] ? 1.0f : 0.0f;
            continue;
        }
        // A view of 0 to 100 over content of -50 to 150 has a range of 100 and gives 0.5.
        n[i] = (view.min[i] - content.min[i]) / range;
    }
    return n;
}

void ScrollView::setNormalizedPosition(glm::vec2 n) {
    RectTransform* c = content_.get();
    if (!c) return;
    UiRect view, content;
    bounds(view, content);
    glm::vec2 pos = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float range = content.size[i] - view.size[i];
        // With range 100 and n 1 the content's min belongs 100 below the view's; if it is now 50
        // below, the content shifts by -50. n is not clamped, so values outside 0 to 1 go past the
        // edges.
        const float wantedMin = view.min[i] - n[i] * range;
        pos[i] += wantedMin - content.min[i];
    }
    // Setting the position is allowed on an axis whose dragging is off (a list switched to fixed).
    const glm::vec2 old = c->anchoredPosition();
    if (pos != old) {
        c->setAnchoredPosition(pos);
        onValueChanged.invoke(normalizedPosition());
    }
    // Stops advance from reading this jump as finger movement and turning it into velocity.
    hasPrevious_ = false;
}

void ScrollView::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
void ScrollView::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

// Measured in the viewport because the content moves under the finger, which would shift a point
// taken in its own space.
bool ScrollView::localPoint(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* v = viewport();
    return v && v->worldToLocal(screen, local);
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    // A second finger cannot take over a drag in progress.
    if (!isActiveAndEnabled() || !content_.get() || dragging_) return;
    // From where the finger went down, so the content keeps to the finger past the drag threshold.
    if (!localPoint(e.pressPosition, pointerStart_)) return;
    contentStart_ = content_.get()->anchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // Taking hold of coasting content stops it.
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::onDrag(const PointerEvent& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !isActiveAndEnabled()) return;
    glm::vec2 local;
    if (!localPoint(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so clamping and edge
    // resistance do not build up and the content returns with the finger.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 current = content_.get()->anchoredPosition();
    // offset works on the content's present bounds, so it needs the move relative to the present
    // position.
    const glm::vec2 off = offset(position - current);
    // This puts the content exactly on the edge; the elastic case then lets it back out by the
    // damped amount. In a view of 100, a pull 100 too far gives an offset of -100 and ends about
    // 35 past the edge.
    position += off;
    if (movementType == MovementType::Elastic) {
        UiRect view, content;
        bounds(view, content);
        for (int i = 0; i < 2; ++i)
            if (off[i] != 0.0f) position[i] -= rubber(off[i], view.size[i]);
    }
    setContentPosition(position);
}

void ScrollView::onEndDrag(const PointerEvent& e) {
    // Velocity is left alone here, so advance can carry the content on.
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::advance(float dt) {
    RectTransform* c = content_.get();
    if (!c || dt <= 0.0f) return;
    const glm::vec2 off = offset(glm::vec2(0.0f));
    if (!dragging_ && (off != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            // Past an edge the spring takes over this axis, even with inertia off; the other axis
            // may still coast.
            if (movementType == MovementType::Elastic && off[i] != 0.0f) {
                float speed = velocity_[i];
                position[i] = smoothDamp(position[i], position[i] + off[i], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[i] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed, so 1000 becomes 367.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[i]) < 1.0f) velocity_[i] = 0.0f;
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checked against the position after the step, so fast content stops at the edge
            // within the same frame.
            const glm::vec2 clampOff = offset(position - c->anchoredPosition());
            position += clampOff;
        }
        setContentPosition(position);
    }
    if (dragging_ && inertia && hasPrevious_) {
        const glm::vec2 moved = (c->anchoredPosition() - previous_) / dt;
        // Blends in the measured speed gradually, so one uneven frame does not decide the throw: a
        // step of 0.016 takes 16 percent of the new value, and 0.1 or more takes it whole.
        velocity_ = velocity_ + (moved - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    if (!horizontal) velocity_.x = 0.0f;
    if (!vertical) velocity_.y = 0.0f;
    // Recorded after the move above, so the next difference covers a single step.
    previous_ = c->anchoredPosition();
    hasPrevious_ = true;
}

void ScrollView::onLateFrame() { advance(engine().time().unscaledDeltaTime); }

}  // namespace engine
