// Canvas scaling and placement.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::onCreate() {
    if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
}

// Adds the component when it is missing, so callers get a valid reference even before onCreate()
// has run.
RectTransform& Canvas::rectTransform() const {
    RectTransform* r = object().getComponent<RectTransform>();
    if (!r) r = &object().addComponent<RectTransform>();
    return *r;
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on past each canvas it finds, so the topmost one wins.
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) root = c;
    return root;
}

Canvas& Canvas::sortingCanvas() {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) {
            const bool root = c->isRootCanvas();
            // Nested canvases without overrideSorting are passed over, so the nearest overriding
            // or root canvas decides the order.
            if (root || c->overrideSorting) return *c;
        }
    return *this;
}

float Canvas::scaleFactorFor(glm::ivec2 screen) const {
    // The floor keeps applyScreen() from dividing by zero.
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, 1e-4f);
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float logW = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen gives logW 1 and logH 0; match 0.5 yields
    // 2^0.5, about 1.41, between the ratios 2 and 1.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::applyScreen(glm::ivec2 screen) {
    if (renderMode != RenderMode::ScreenSpace || !isRootCanvas()) return;
    scaleFactor_ = scaleFactorFor(screen);
    RectTransform& r = rectTransform();
    r.setDrivenByCanvas(true);
    // Size in canvas units; the scale set below multiplies it back to screen pixels. A 3840x1080
    // screen at scale 2 is 1920x540 units.
    r.place(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(screen) / scaleFactor_);
    transform().setLocalPosition(glm::vec3(glm::vec2(screen) * 0.5f, 0.0f));
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(glm::vec3(scaleFactor_, scaleFactor_, 1.0f));
}

}  // namespace engine
