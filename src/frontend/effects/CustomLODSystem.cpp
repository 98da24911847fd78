/*
 * Shows the detail level that fits the camera's distance. onStart looks up the level children and
 * the camera once; onFrame measures from the LOD0 child to the camera, gets a level from LevelFor
 * and switches the children on or off. Without a camera or a LOD0 child, nothing is switched.
 */
#include "frontend/effects/CustomLODSystem.h"

#include <memory>
#include <string>

#include "core/User.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void CustomLODSystem::registerCustomLODSystemComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag& p) {
        auto c = std::make_unique<CustomLODSystem>();
        c->distance0 = p.getFloat("distance0", c->distance0);
        c->distance1 = p.getFloat("distance1", c->distance1);
        c->distance2 = p.getFloat("distance2", c->distance2);
        return c;
    });
}

float CustomLODSystem::DistanceFactor(Settings::GraphicsSetting setting) {
    switch (setting) {
        case Settings::GraphicsSetting::LOW: return 0.5f;
        case Settings::GraphicsSetting::MEDIUM: return 0.9f;
        case Settings::GraphicsSetting::HIGH: return 1.5f;
    }
    // Reached only by a value outside the enum, which is treated like HIGH.
    return 1.5f;
}

void CustomLODSystem::onStart() {
    if (object().childCount() == 0) {
        stopped_ = true;
        return;
    }
    // At most the first three children are looked at; a level child placed fourth is not found.
    const size_t first = std::min<size_t>(3, object().childCount());
    for (size_t i = 0; i < first; ++i) {
        engine::SceneObject* child = object().child(i);
        const std::string& name = child->name();
        // A name with several tags fills several levels.
        if (name.find("LOD0") != std::string::npos) lod0 = child->ref();
        if (name.find("LOD1") != std::string::npos) lod1 = child->ref();
        if (name.find("LOD2") != std::string::npos) lod2 = child->ref();
    }
    engine::SceneObject* cam = engine().find("MainCamera");
    if (!cam) cam = engine().find("Main Camera");
    if (cam) camera = cam->ref();
}

int CustomLODSystem::LevelFor(float d2, float k) const {
    if (d2 < distance0 * k) return 0;
    if (d2 < distance1 * k) return 1;
    if (d2 < distance2 * k) return 2;
    return 3;
}

void CustomLODSystem::onFrame() {
    if (stopped_) return;
    engine::SceneObject* cam = camera.get();
    engine::SceneObject* first = lod0.get();
    if (!cam || !first) return;
    // LOD0's position serves as the object's even while LOD0 itself is switched off.
    const glm::vec3 d = first->transform().position() - cam->transform().position();
    sqrDistance = glm::dot(d, d);
    const int level = LevelFor(sqrDistance, DistanceFactor(User::Instance().settings.graphicsSetting));
    const engine::ObjectRef levels[3] = {lod0, lod1, lod2};
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* o = levels[i].get();
        // The first missing level ends the loop; levels after it keep their state.
        if (!o) break;
        // Level 3 equals no index, so the levels reached are all hidden.
        whatToDisplay[i] = i == level;
        if (o->activeSelf() != whatToDisplay[i]) o->setActive(whatToDisplay[i]);
    }
}
