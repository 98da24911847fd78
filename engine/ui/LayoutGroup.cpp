// Placing stacked children.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Inactive children and those without a RectTransform take no space. Measuring and placing both
// use this filter, so they agree on which children are in the stack.
template <typename Fn>
void forEachChild(const SceneObject& o, Fn&& fn) {
    for (const auto& child : o.children())
        if (child->activeSelf())
            if (RectTransform* r = child->getComponent<RectTransform>()) fn(*r);
}

}  // namespace

RectTransform* LayoutGroup::ownRect() const { return object().getComponent<RectTransform>(); }

// The index picks the component of the size: 1 is y, 0 is x. Three children 20 tall with spacing 5
// and padding 10 at top and bottom give 20 + 60 + 10 = 90; spacing counts only between children.
float LayoutGroup::contentSize() const {
    const int a = axis == Axis::Vertical ? 1 : 0;
    float total = a == 1 ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    int n = 0;
    forEachChild(object(), [&](RectTransform& r) {
        total += r.size()[a];
        ++n;
    });
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    return total;
}

void LayoutGroup::fitToContent() {
    RectTransform* own = ownRect();
    if (!own || !fitContent) return;
    own->setSizeWithCurrentAnchors(axis == Axis::Vertical ? RectTransform::Axis::Vertical
                                                          : RectTransform::Axis::Horizontal,
                                   contentSize());
}

// The order matters: the group is fitted and synced before its rectangle is read, because the
// children are aligned inside the fitted size.
void LayoutGroup::rebuild() {
    RectTransform* own = ownRect();
    if (!own) return;
    fitToContent();
    own->syncChain();
    const UiRect rect = own->rect();
    const bool vertical = axis == Axis::Vertical;
    // The alignment is read as a cell of a 3 by 3 grid, row by row: value 5 gives column 2, row 1.
    const int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    const float innerW = rect.size.x - paddingLeft - paddingRight;
    const float innerH = rect.size.y - paddingTop - paddingBottom;
    // Free length along the stack. contentSize() includes the padding, which the inner size
    // already leaves out, so it is taken off again. With 100 inside and 60 of content the slack is
    // 40, and the middle row starts at 20, the last at 40.
    const float slack = (vertical ? innerH : innerW) - (contentSize() - (vertical ? paddingTop + paddingBottom
                                                                                    : paddingLeft + paddingRight));
    // Where the stack starts along its axis, by the alignment (a stack longer than the group starts at its start).
    const float along = slack > 0.0f ? slack * 0.5f * static_cast<float>(vertical ? row : column) : 0.0f;
    float cursor = along;
    forEachChild(object(), [&](RectTransform& r) {
        glm::vec2 size = r.size();
        // The conditional selects the cross component itself as the target of the assignment; the
        // size along the stack stays the child's own.
        if (controlChildCrossSize) (vertical ? size.x : size.y) = vertical ? innerW : innerH;
        const glm::vec2 p = r.pivot();
        // Children hang from the group's top-left corner.
        r.setAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        // The size was read before the anchors moved and is written back now that both anchors
        // share one point, so the child keeps it.
        r.setSizeDelta(size);
        glm::vec2 pos;
        if (vertical) {
            const float crossSlack = innerW - size.x;
            pos.x = paddingLeft + crossSlack * 0.5f * static_cast<float>(column) + p.x * size.x;
            // Positions are those of the pivot, and y runs up, so going down is negative. With
            // padding 10, cursor 0, height 20 and pivot y 0.5 this gives -(10 + 0 + 10) = -20.
            pos.y = -(paddingTop + cursor + (1.0f - p.y) * size.y);
            cursor += size.y + spacing;
        } else {
            const float crossSlack = innerH - size.y;
            pos.x = paddingLeft + cursor + p.x * size.x;
            // In a row the alignment's row sets the place across: 0 at the top, 1 in the middle, 2
            // at the bottom.
            pos.y = -(paddingTop + crossSlack * 0.5f * static_cast<float>(row) + (1.0f - p.y) * size.y);
            cursor += size.x + spacing;
        }
        r.setAnchoredPosition(pos);
    });
}

}  // namespace engine
