// Frame hooks, layout and input of the interface.
#include "engine/ui/UiSystem.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

// Which layout components each object carries, looked up once and kept until the engine's
// components change: a race lays out its whole interface every frame, and the look-ups were most
// of that work.
const UiSystem::LayoutParts& UiSystem::partsOf(const Engine& engine, const SceneObject& o) {
    if (partsVersion_ != engine.componentsVersion()) {
        parts_.clear();
        partsVersion_ = engine.componentsVersion();
    }
    auto [it, added] = parts_.try_emplace(&o);
    if (added) {
        it->second.rect = o.getComponent<RectTransform>();
        it->second.groups = o.getComponents<LayoutGroup>();
    }
    return it->second;
}

// Children's sizes first, so a group that fits its content sees its children's final sizes.
void UiSystem::fitPass(const Engine& engine, SceneObject& o) {
    for (const auto& child : o.children())
        if (child->activeSelf()) fitPass(engine, *child);
    // A copy: a group's work may change the components and so the kept parts.
    const std::vector<LayoutGroup*> groups = partsOf(engine, o).groups;
    for (LayoutGroup* g : groups)
        if (g->enabled()) g->fitToContent();
}

void UiSystem::placePass(const Engine& engine, SceneObject& o) {
    if (RectTransform* r = partsOf(engine, o).rect) r->syncTransform();
    const std::vector<LayoutGroup*> groups = partsOf(engine, o).groups;
    for (LayoutGroup* g : groups)
        if (g->enabled()) g->rebuild();
    for (const auto& child : o.children())
        if (child->activeSelf()) placePass(engine, *child);
}

UiSystem* UiSystem::of(const Engine& engine) { return engine.findSystem<UiSystem>(); }

glm::ivec2 UiSystem::screenSize(const Engine& engine) const {
    if (screenOverride_) return *screenOverride_;
    if (const Renderer* r = engine.findSystem<Renderer>()) return r->screenSize();
    if (const Input* in = engine.findSystem<Input>()) return in->state().screenSize();
    return {1280, 720};
}

void UiSystem::layout(Engine& engine) {
    const glm::ivec2 screen = screenSize(engine);
    for (Canvas* c : engine.findComponents<Canvas>()) {
        if (!c->isRootCanvas()) continue;
        c->applyScreen(screen);
        fitPass(engine, c->object());
        placePass(engine, c->object());
    }
}

void UiSystem::readInput(Engine& engine) {
    const Input* input = engine.findSystem<Input>();
    if (!input) return;
    for (const Touch& t : input->touches()) {
        switch (t.phase) {
            case TouchPhase::Began: pointers_.down(engine, t.fingerId, t.position); break;
            case TouchPhase::Moved: pointers_.move(engine, t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
                // A touch that began and ended between two frames still presses before it releases.
                if (!pointers_.isDown(t.fingerId)) pointers_.down(engine, t.fingerId, t.position);
                pointers_.up(engine, t.fingerId, t.position);
                break;
            case TouchPhase::Canceled: pointers_.cancel(engine, t.fingerId); break;
        }
    }
}

void UiSystem::onFrameBegin(Engine& engine) {
    layout(engine);
    if (readsInput_) readInput(engine);
}

void UiSystem::onFrameEnd(Engine& engine) {
    if (buildsDrawList_) buildDrawList(engine);
}

void UiSystem::pointerDown(Engine& engine, int id, glm::vec2 p) {
    layout(engine);
    pointers_.down(engine, id, p);
}
void UiSystem::pointerMove(Engine& engine, int id, glm::vec2 p) {
    layout(engine);
    pointers_.move(engine, id, p);
}
void UiSystem::pointerUp(Engine& engine, int id, glm::vec2 p) {
    layout(engine);
    pointers_.up(engine, id, p);
}
void UiSystem::pointerCancel(Engine& engine, int id) { pointers_.cancel(engine, id); }

void UiSystem::tap(Engine& engine, int id, glm::vec2 p) {
    pointerDown(engine, id, p);
    pointerUp(engine, id, p);
}

Graphic* UiSystem::raycast(Engine& engine, glm::vec2 p) {
    layout(engine);
    return UiRaycaster::raycast(engine, p);
}

const UiDrawList& UiSystem::buildDrawList(Engine& engine) {
    layout(engine);
    UiDrawListBuilder::build(engine, screenSize(engine), drawList_);
    return drawList_;
}

}  // namespace engine
