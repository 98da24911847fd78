// Slider values and visuals.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/TemplateRefs.h"

namespace engine {

// Keeps a value within a range and shows it through the anchors of a fill and a handle rectangle.
// Value changes pass through set, which constrains, stores, redraws and then notifies if asked.
// Pointer positions become a fraction along the slider's axis and take the same path through
// setNormalizedValue. The range may run backwards, with the minimum above the maximum.
float Slider::constrain(float v) const {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::nearbyint(v);
    return v;
}

void Slider::setRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::set(float v, bool notify) {
    const float c = constrain(v);
    const bool changed = c != value_;
    // Stored and drawn before the event, so a listener that reads the slider sees the new value.
    value_ = c;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    // A range from 10 down to 0 works as well: the value 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::setFillRect(RectTransform* fill) {
    fill_ = ComponentRef<RectTransform>(fill);
    updateVisuals();
}
void Slider::setHandleRect(RectTransform* handle) {
    handle_ = ComponentRef<RectTransform>(handle);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
    if (RectTransform* f = fill_.get()) {
        // The cross axis keeps anchors 0 and 1, so only the slider's own axis follows the value.
        // At 0.25, a right-to-left fill spans 0.75 to 1.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reverse)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        f->setAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis: 0.75 for a reversed slider at
        // 0.25.
        lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
        h->setAnchors(lo, hi);
    }
}

void Slider::onCreate() {
    Selectable::onCreate();
    if (RectTransform* f = rectAtTemplatePath(object(), fillPath)) setFillRect(f);
    if (RectTransform* h = rectAtTemplatePath(object(), handlePath)) setHandleRect(h);
}

void Slider::onStart() {
    Selectable::onStart();
    updateVisuals();
}

void Slider::setFromPointer(glm::vec2 screen) {
    if (!isInteractable()) return;
    RectTransform* r = object().getComponent<RectTransform>();
    if (!r) return;
    // The conversion below reads the Transform, which may lag behind a parent's new size.
    r->syncChain();
    glm::vec2 local;
    if (!r->worldToLocal(screen, local)) return;
    const UiRect rect = r->rect();
    const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
    if (rect.size[axis] <= 0.0f) return;
    // Local zero is the pivot, so min is subtracted first: for width 200 and pivot 0.5, a local x
    // of 50 gives (50 + 100) / 200 = 0.75. Points beyond the ends are clamped by
    // setNormalizedValue.
    float n = (local[axis] - rect.min[axis]) / rect.size[axis];
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    // The value jumps to the finger at once, without waiting for a drag.
    setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e.position); }

}  // namespace engine
