// The drawing-order walk.
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

// Takes the axis-aligned box around the corners, seeded from the first one, so a rotated rectangle
// yields a box larger than itself.
UiRect screenBounds(const RectTransform& r) {
    const auto c = r.worldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo, hi - lo};
}

// Disjoint boxes give a zero size instead of a negative one: spans 0..10 and 20..30 give lo 20 and
// hi 10, and the difference of -10 is clamped to 0.
UiRect intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// The state is passed by value, so what one object changes reaches its own subtree but never its
// siblings.
void visit(SceneObject& o, UiNodeState state, const UiVisitor& visitor, bool isStart) {
    if (!o.activeSelf()) return;
    // A nested canvas that overrides sorting is skipped here because sortedCanvases lists it as a
    // start of its own; visiting it would report its graphics twice. The start itself is exempt,
    // or its walk would end at once.
    if (!isStart)
        if (auto* nested = o.getComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting) return;
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The reset must come before this group's own values are applied: under a parent at 0.5, a
        // group at 0.8 gives 0.4, or 0.8 when it ignores its parents.
        if (g->ignoreParentGroups) state.alpha = 1.0f, state.interactable = true, state.blocksRaycasts = true;
        state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // A subtree at alpha 0 is neither drawn nor hit.
    if (state.alpha <= 0.0f) return;
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->isDestroyed())
            if (visitor.graphic) visitor.graphic(*g, state);

    Mask* mask = o.getComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    RectMask* rectMask = o.getComponent<RectMask>();
    if (rectMask && !rectMask->enabled()) rectMask = nullptr;
    // Masks go into a copy that only the children receive, so the masking object's own graphics
    // are neither clipped nor masked by it.
    UiNodeState inner = state;
    if (mask || rectMask)
        if (const RectTransform* r = o.getComponent<RectTransform>()) {
            inner.masks.push_back(r);
            // The clip is in screen pixels, so world-space trees get no clip box, though the mask
            // is still listed.
            if (rectMask && !state.world) {
                const UiRect b = screenBounds(*r);
                inner.clip = inner.clipped ? intersect(inner.clip, b) : b;
                inner.clipped = true;
            }
        }
    for (const auto& child : o.children()) visit(*child, inner, visitor, false);
    // Passes the outer state, without this mask's own entry. An object left early, inactive or at
    // alpha 0, reports neither its graphics nor this call.
    if (mask && visitor.maskDone) visitor.maskDone(*mask, state);
}

}  // namespace

std::vector<Canvas*> UiTree::sortedCanvases(const Engine& engine) {
    std::vector<Canvas*> starts;
    for (Canvas* c : engine.findComponents<Canvas>())
        if (c->isRootCanvas() || c->overrideSorting) starts.push_back(c);
    // World-space roots sort ahead of everything else, then lower sorting orders; the stable sort
    // keeps canvases with equal orders in the order findComponents returned them.
    std::stable_sort(starts.begin(), starts.end(), [](Canvas* a, Canvas* b) {
        const bool aw = a->renderMode == Canvas::RenderMode::WorldSpace && a->isRootCanvas();
        const bool bw = b->renderMode == Canvas::RenderMode::WorldSpace && b->isRootCanvas();
        if (aw != bw) return aw;
        return a->sortingOrder < b->sortingOrder;
    });
    return starts;
}

void UiTree::walk(Canvas& canvas, const UiVisitor& visitor) {
    UiNodeState state;
    Canvas* root = canvas.rootCanvas();
    state.world = root->renderMode == Canvas::RenderMode::WorldSpace;
    state.pixelsPerUnit = state.world ? 1.0f : root->scaleFactor();
    // What the ancestors of a nested canvas apply still applies inside it.
    for (SceneObject* p = canvas.object().parent(); p; p = p->parent()) {
        const auto e = CanvasGroup::effectAt(*p);
        state.alpha = e.alpha, state.interactable = e.interactable, state.blocksRaycasts = e.blocksRaycasts;
        break;
    }
    // visit checks only each object's own active flag, so an inactive ancestor above the canvas
    // has to be caught here.
    if (!canvas.object().activeInHierarchy()) return;
    visit(canvas.object(), state, visitor, true);
}

}  // namespace engine
