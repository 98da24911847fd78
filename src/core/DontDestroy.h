// Keeps its scene object alive across scene changes (menu objects that outlive the menu scene).
#pragma once

#include "engine/core/Component.h"

class DontDestroy : public engine::Component {
public:
    void onCreate() override;
    // For a scene control to bind to; nothing in the game calls it.
    void DestroyMenuObject();
};

// Registers the "DontDestroy" component type for template files.
void registerDontDestroyComponent();
