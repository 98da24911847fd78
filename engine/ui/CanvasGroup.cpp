// The combined effect of nested canvas groups.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::effectAt(const SceneObject& object) {
    Effect e;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, its ignoreParentGroups included.
            if (!g->enabled()) continue;
            // Alphas 0.5 and 0.8 on nested groups give 0.4.
            e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so the other groups on this object still count; only its
        // parents are left out.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
