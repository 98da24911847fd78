// Selectable states and their colour transition.
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TemplateRefs.h"

namespace engine {

// Derives one visual state from interactability, the fingers held or hovering, and focus, then
// tints the target graphic to match. Pointer events only update the two finger sets; onFrame polls
// the resulting state and starts a fade when its colour differs from the current goal.
// applyTintNow skips the fade, and runs on start, on enable and when the target changes.
bool Selectable::isInteractable() const { return interactable_ && CanvasGroup::effectAt(object()).interactable; }

// The first match wins: a disabled widget never shows a press, and a press hides focus, which
// hides hover.
Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    if (!pressedBy_.empty()) return State::Pressed;
    if (selected_) return State::Selected;
    if (!hoveredBy_.empty()) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::targetGraphic() const {
    // Once a target has been set, even to null, the object's own graphic is no longer used, so
    // null turns tinting off.
    if (targetSet_) return target_.get();
    return object().getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    target_ = ComponentRef<Graphic>(graphic);
    targetSet_ = true;
    applyTintNow();
}

glm::vec4 Selectable::stateColour(State state) const {
    glm::vec4 c = colours.normal;
    switch (state) {
        case State::Normal: c = colours.normal; break;
        case State::Highlighted: c = colours.highlighted; break;
        case State::Pressed: c = colours.pressed; break;
        case State::Selected: c = colours.selected; break;
        case State::Disabled: c = colours.disabled; break;
    }
    // The multiplier scales alpha too: 1.5 turns the default disabled alpha of 0.5 into 0.75, and
    // pressed grey 0.78 is capped at 1.
    return glm::clamp(c * colours.multiplier, 0.0f, 1.0f);
}

void Selectable::applyTintNow() {
    Graphic* g = targetGraphic();
    if (!g || transition != Transition::ColourTint) return;
    fadeTo_ = fadeFrom_ = stateColour(currentState());
    // Marks the fade as finished, so the next onFrame holds this colour.
    fadeElapsed_ = colours.fadeDuration;
    hasTint_ = true;
    g->setTint(fadeTo_);
}

void Selectable::onCreate() {
    if (targetPath.empty()) return;
    SceneObject* o = resolveTemplatePath(object(), targetPath);
    Graphic* g = o ? o->getComponent<Graphic>() : nullptr;
    // A path that is set but leads to no graphic is an error; an empty path just keeps the default
    // target.
    if (!g) throw ResourceError(object().name() + ": no graphic at \"" + targetPath + "\"");
    setTargetGraphic(g);
}

void Selectable::onStart() { applyTintNow(); }
void Selectable::onEnable() { applyTintNow(); }

void Selectable::onDisable() {
    // Drops fingers and focus, so the widget does not come back pressed when enabled again.
    pressedBy_.clear();
    hoveredBy_.clear();
    selected_ = false;
}

void Selectable::onFrame() {
    Graphic* g = targetGraphic();
    if (!g || transition != Transition::ColourTint) return;
    const glm::vec4 wanted = stateColour(currentState());
    if (!hasTint_) applyTintNow();
    if (wanted != fadeTo_) {
        // Starts from the tint now showing, so a fade cut short by another state change does not
        // jump.
        fadeFrom_ = g->tint();
        fadeTo_ = wanted;
        fadeElapsed_ = 0.0f;
    }
    fadeElapsed_ += engine().time().unscaledDeltaTime;
    const float t = colours.fadeDuration > 0.0f ? std::clamp(fadeElapsed_ / colours.fadeDuration, 0.0f, 1.0f) : 1.0f;
    g->setTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
}

void Selectable::onPointerDown(const PointerEvent& e) {
    pressedBy_.insert(e.pointerId);
    // A press counts as hovering too, so after the finger lifts the state is Highlighted until an
    // exit arrives, unless the widget is selected or disabled.
    hoveredBy_.insert(e.pointerId);
}
void Selectable::onPointerUp(const PointerEvent& e) { pressedBy_.erase(e.pointerId); }
void Selectable::onPointerEnter(const PointerEvent& e) { hoveredBy_.insert(e.pointerId); }
void Selectable::onPointerExit(const PointerEvent& e) { hoveredBy_.erase(e.pointerId); }

}  // namespace engine
