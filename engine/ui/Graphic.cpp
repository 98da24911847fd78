// Graphic basics and the stencil settings of masked graphics.
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::onCreate() {
    if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
}

// Adds the component if it is absent, so the reference is valid but the call may change the object
// despite being const.
RectTransform& Graphic::rectTransform() const {
    RectTransform* r = object().getComponent<RectTransform>();
    if (!r) r = &object().addComponent<RectTransform>();
    return *r;
}

// Starts at the parent, so a mask on this object is left out; disabled masks do not count either.
int Graphic::stencilDepth() const {
    int depth = 0;
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (const Mask* m = o->getComponent<Mask>(); m && m->enabled()) ++depth;
    return depth;
}

// Outside masks the base material itself is returned. Inside them each call makes a new copy,
// because the base may be shared with graphics at other depths.
std::shared_ptr<const UiMaterial> Graphic::materialForRendering() const {
    const std::shared_ptr<UiMaterial> base = material ? material : UiMaterial::defaultMaterial();
    const Mask* ownMask = object().getComponent<Mask>();
    if (ownMask && !ownMask->enabled()) ownMask = nullptr;
    const int depth = stencilDepth();
    if (!ownMask && depth == 0) return base;
    auto copy = std::make_shared<UiMaterial>(*base);
    // The reference value is the number of masks above. A mask at depth 1 passes where the stencil
    // holds 1 and raises it to 2; its children have depth 2 and so draw only there.
    copy->setInt("_Stencil", depth);
    copy->setInt("_StencilReadMask", 255);
    copy->setInt("_StencilWriteMask", 255);
    if (ownMask) {
        // The mask's shape raises the stencil by one where it lies inside the masks above it.
        copy->setInt("_StencilComp", static_cast<int>(depth == 0 ? StencilCompare::Always : StencilCompare::Equal));
        copy->setInt("_StencilOp", static_cast<int>(StencilOp::IncrementSaturate));
        // With a colour mask of 0 the shape still marks the stencil but writes no colour.
        copy->setInt("_ColorMask", ownMask->showMaskGraphic ? 15 : 0);
    } else {
        copy->setInt("_StencilComp", static_cast<int>(StencilCompare::Equal));
        // Plain content tests the stencil without changing it, so siblings drawn later find the
        // same marks.
        copy->setInt("_StencilOp", static_cast<int>(StencilOp::Keep));
        copy->setInt("_ColorMask", 15);
    }
    return copy;
}

}  // namespace engine
