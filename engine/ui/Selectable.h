// The base of widgets that take presses (Button, Slider, InputField): whether it is
// interactable (also off when a canvas group above says so), its visual state, and the
// colour-block transition that tints its target graphic: normal, highlighted, pressed,
// selected or disabled, each times the multiplier, faded over `fadeDuration` seconds of
// real time. Several fingers may hold it at once; it stays pressed until the last lets go.
#pragma once

#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColourBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds, unscaled (menus fade while the game is paused)
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColourTint };

    ColourBlock colours;
    // From template files: the target graphic's object below this one, resolved when created.
    std::string targetPath;
    Transition transition = Transition::ColourTint;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Interactable itself and under no canvas group that is not.
    bool isInteractable() const;
    State currentState() const;
    bool isPressed() const { return !pressedBy_.empty(); }

    // The graphic the transition tints; by default the first graphic on this object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    glm::vec4 stateColour(State state) const;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;

    // Widgets that keep the focus (input fields) show the selected colour while they have it.
    void setSelectedState(bool selected) { selected_ = selected; }

    // Jumps the tint to the current state's colour (no fade).
    void applyTintNow();

private:
    bool interactable_ = true;
    bool selected_ = false;
    std::set<int> pressedBy_;
    std::set<int> hoveredBy_;
    ComponentRef<Graphic> target_;
    bool targetSet_ = false;
    glm::vec4 fadeFrom_{1.0f}, fadeTo_{1.0f};
    float fadeElapsed_ = 0.0f;
    bool hasTint_ = false;
};

}  // namespace engine
