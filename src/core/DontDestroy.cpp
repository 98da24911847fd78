/*
 * Marks its object to survive scene changes as soon as it is created, and offers an explicit
 * destroy for it.
 */
#include "core/DontDestroy.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

void DontDestroy::onCreate() { object().keepAcrossScenes(); }

void DontDestroy::DestroyMenuObject() { object().destroy(); }

void registerDontDestroyComponent() {
    engine::ComponentRegistry::add("DontDestroy", [](engine::PropertyBag&) { return std::make_unique<DontDestroy>(); });
}
