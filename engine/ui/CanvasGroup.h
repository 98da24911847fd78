// Fades and locks a whole subtree: its alpha multiplies the alpha of every graphic below it
// (groups inside groups multiply), `interactable` false disables every widget below, and
// `blocksRaycasts` false lets touches pass through to what lies behind. A subtree whose
// alpha is 0 is neither drawn nor hit: a hidden interface cannot be pressed by accident.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one do not apply below it.
    bool ignoreParentGroups = false;

    // The combined state of the groups from `object` up to the root (an object without groups: 1, true, true).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectAt(const SceneObject& object);
};

}  // namespace engine
