// Snapping a list onto its nearest entry.
#include "engine/ui/SnapScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// Keeps a scroll view settled on whole entries. Each frame `step` finds the nearest entry, reports
// a change, and then either leaves the list to a drag or a fast glide, or eases it towards a goal.
// `target_` holds the entry asked for by `scrollTo`, and -1 means that the nearest one is the
// goal. A drag or an arrival clears it.
void SnapScrollList::setScrollView(ScrollView* view) { view_ = ComponentRef<ScrollView>(view); }

ScrollView* SnapScrollList::scrollView() const {
    if (ScrollView* v = view_.get()) return v;
    return object().getComponent<ScrollView>();
}

int SnapScrollList::entryAt(float y) const {
    const float v = std::clamp((1.0f - y) / share(), 0.0f, static_cast<float>(std::max(entryCount - 1, 0)));
    // With 5 entries `share()` is 0.25, so position 0.4 gives 2.4 and entry 2, and 0.375 gives
    // 2.5, also entry 2.
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
}

void SnapScrollList::scrollTo(int entry) { target_ = std::clamp(entry, 0, std::max(entryCount - 1, 0)); }

void SnapScrollList::jumpTo(int entry) {
    if (ScrollView* v = scrollView()) {
        v->setVelocity(glm::vec2(0.0f));
        v->setVerticalNormalizedPosition(1.0f - share() * static_cast<float>(std::clamp(entry, 0, entryCount - 1)));
    }
    target_ = -1;
    // A step of zero time eases nothing, but it updates `current_` and runs the listeners before
    // this returns.
    step(0.0f);
}

void SnapScrollList::onFrame() { step(engine().time().unscaledDeltaTime); }

void SnapScrollList::step(float dt) {
    ScrollView* v = scrollView();
    if (!v) return;
    const float y = v->verticalNormalizedPosition();
    const int index = entryAt(y);
    // Done before the drag check, so listeners also hear of entries passed under the finger.
    if (index != current_) {
        current_ = index;
        onEntryChanged.invoke(index);
    }
    if (v->isDragging()) {
        target_ = -1;
        return;
    }
    const float speed = glm::length(v->velocity());
    // A requested target skips this wait and takes over a moving list at once. Without one, a list
    // at 50 units per second is only stopped here, and a later step finds it at rest and snaps.
    if (target_ < 0 && speed >= restSpeed) {
        if (speed <= stopSpeed) v->setVelocity(glm::vec2(0.0f));
        return;
    }
    v->setVelocity(glm::vec2(0.0f));
    const float goal = 1.0f - share() * static_cast<float>(target_ >= 0 ? target_ : index);
    // At 60 frames per second the default rate covers 0.2 of the remaining way: from 0.4 towards
    // 0.5 the next position is 0.42.
    const float next = y + (goal - y) * std::clamp(dt * snapRate, 0.0f, 1.0f);
    // Easing by fractions only creeps closer, so the last 0.0001 is jumped to land exactly on the
    // goal.
    v->setVerticalNormalizedPosition(std::abs(goal - next) < 1e-4f ? goal : next);
    if (std::abs(goal - next) < 1e-4f) target_ = -1;
}

}  // namespace engine
