// The root of an interface tree. A screen-space canvas covers the screen: its rectangle is the
// screen divided by the scale factor, and its object sits so that world units are screen pixels.
// The scaler keeps a layout designed for `referenceResolution` on any landscape screen by
// blending the width and height ratios (in log space) by `matchWidthOrHeight` (0 width, 1 height).
// A world-space canvas is placed in the 3D scene by its own Transform (labels over the showroom cars).
// A canvas inside another one belongs to it unless it overrides the sorting order.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    RenderMode renderMode = RenderMode::ScreenSpace;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;  // for ConstantPixelSize
    // Higher draws later (on top) and is hit first. Canvases of equal order keep their tree order.
    int sortingOrder = 0;
    // A nested canvas with its own sortingOrder among the root canvases.
    bool overrideSorting = false;

    void onCreate() override;

    RectTransform& rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose order this one is drawn in: itself when root or overriding.
    Canvas& sortingCanvas();

    float scaleFactor() const { return scaleFactor_; }
    float scaleFactorFor(glm::ivec2 screen) const;
    // Sizes and places a root screen-space canvas for this screen (pixels).
    void applyScreen(glm::ivec2 screen);

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
