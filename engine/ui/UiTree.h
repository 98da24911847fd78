// Walks the interface trees in drawing order: world-space canvases first, then screen-space
// canvases by sorting order (nested canvases that override sorting take their own place), each
// tree depth first, parents before children, children in sibling order. The walk carries what
// applies down a subtree: canvas-group alpha and flags, rect-mask clipping, stencil masks.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class Mask;
class SceneObject;

struct UiNodeState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    UiRect clip;  // screen pixels, while `clipped`
    std::vector<const RectTransform*> masks;  // enclosing masks of either kind, outermost first
    float pixelsPerUnit = 1.0f;
    bool world = false;
};

struct UiVisitor {
    // A graphic that is enabled on an active object, with the state that applies to it.
    std::function<void(Graphic&, const UiNodeState&)> graphic;
    // After the subtree of an object with an enabled Mask (to undo its stencil mark).
    std::function<void(Mask&, const UiNodeState&)> maskDone;
};

class UiTree {
public:
    // Canvases that start a drawing order, in drawing order.
    static std::vector<Canvas*> sortedCanvases(const Engine& engine);
    static void walk(Canvas& canvas, const UiVisitor& visitor);
};

}  // namespace engine
