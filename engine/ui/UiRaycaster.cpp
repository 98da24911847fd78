// Front-to-back hit testing.
#include "engine/ui/UiRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine {

Graphic* UiRaycaster::raycast(const Engine& engine, glm::vec2 p) {
    Graphic* top = nullptr;
    UiVisitor visitor;
    // The walk is in drawing order, so the last hit is the one in front.
    visitor.graphic = [&](Graphic& g, const UiNodeState& state) {
        if (state.world || !g.raycastTarget || !state.blocksRaycasts) return;
        if (state.clipped && !state.clip.contains(p)) return;
        for (const RectTransform* m : state.masks)
            if (!m->containsScreenPoint(p)) return;
        if (g.rectTransform().containsScreenPoint(p)) top = &g;
    };
    for (Canvas* c : UiTree::sortedCanvases(engine)) UiTree::walk(*c, visitor);
    return top;
}

}  // namespace engine
