// Clipping of a subtree. RectMask clips its children to its own rectangle (exactly, on the
// quads themselves). Mask clips them to the shape its graphic draws, through the stencil
// buffer: the graphic marks the stencil, the children draw only where it is marked, and a
// child may invert that (draw only where it is not marked). Both also clip hit tests to the
// mask's rectangle.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

class Mask : public Component {
public:
    // False: the mask shape only limits its children and is not itself visible.
    bool showMaskGraphic = true;
};

}  // namespace engine
