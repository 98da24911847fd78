// Stacks the active children of its object in a column (vertical) or a row (horizontal):
// padding, spacing, alignment of the stack, optional control of the children's cross size,
// and optionally sizing its own rectangle to the stack (as a scroll list's content does).
// The interface lays out every frame; rebuild() places the children at once (a panel just filled).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    enum class Axis { Vertical = 0, Horizontal = 1 };

    Axis axis = Axis::Vertical;
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;  // local units
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Children take the group's inner size across the stack (width of a column).
    bool controlChildCrossSize = true;
    // The group's own size along the stack follows the children.
    bool fitContent = false;

    // Size along the stack that the children with padding and spacing take.
    float contentSize() const;
    // Sizes itself when fitting content, then places the children.
    void rebuild();
    void fitToContent();

private:
    RectTransform* ownRect() const;
};

// Same as a LayoutGroup with the vertical axis (the name the menus use).
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() { axis = Axis::Vertical; }
};
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() { axis = Axis::Horizontal; }
};

}  // namespace engine
