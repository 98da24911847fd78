/*
 * Implements the object tree: an object owns its children and components, and a root is owned by
 * its scene. Moving an object means taking its unique pointer out of one owner's list and handing
 * it to another, while its scene is looked up through the root. A component counts as live when
 * its object and every ancestor are active; setActive, setParent and addComponent tell the engine
 * when that changes.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/MessageReceiver.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)) {
    engine_.registerObject(*this);
}

SceneObject::~SceneObject() {
    // Components and children go while this object is still registered, so their destructors run
    // before the engine forgets it.
    components_.clear();
    children_.clear();
    engine_.unregisterObject(*this);
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) throw std::invalid_argument("layer out of range: " + std::to_string(layer));
    layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

namespace {

void setLive(Engine& engine, SceneObject& object, bool live) {
    for (const auto& c : object.components()) {
        if (live)
            engine.componentBecameLive(*c);
        else
            engine.componentWentDormant(*c);
    }
    // A child that is itself switched off was dormant before and stays so, along with everything
    // below it.
    for (const auto& child : object.children())
        if (child->activeSelf()) setLive(engine, *child, live);
}

}  // namespace

// wasActive must be read before the change. Switching on a child under an inactive parent gives
// false before and after, so no component is notified.
void SceneObject::propagateActiveChange(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now != wasActive) setLive(engine_, *this, now);
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    const bool was = activeInHierarchy();
    active_ = active;
    propagateActiveChange(was);
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject* SceneObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    // Siblings may share a name: for "A/B", if the first A has no B, the next A is tried.
    for (const auto& c : children_) {
        if (c->destroyed_ || c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        if (SceneObject* found = c->findChild(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (SceneObject* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

size_t SceneObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene()->roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const size_t from = siblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    // The index counts places after the removal. Moving A to 2 in [A, B, C, D] leaves [B, C, D],
    // then gives [B, C, A, D]; an index of 9 is clamped to 3 and puts A last.
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

std::unique_ptr<SceneObject> SceneObject::detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        std::unique_ptr<SceneObject> self = std::move(*it);
        siblings.erase(it);
        // Filled in while the parent link still exists, because a child finds its scene through
        // the root.
        scene_ = parent_->scene();
        parent_ = nullptr;
        return self;
    }
    return scene_->releaseRoot(*this);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Climbing from the new parent finds a loop before the tree is touched, so a refused call
    // changes nothing.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("cannot parent an object under itself: " + name_);
    const bool wasActive = activeInHierarchy();
    // Read before detaching, since the world pose depends on the old parent. Only position and
    // rotation are restored below, not the world scale.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    Scene* homeScene = scene();
    std::unique_ptr<SceneObject> self = detach();
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        homeScene->adoptRoot(std::move(self));
    }
    if (keepWorldPose) transform_.setPositionAndRotation(position, rotation);
    propagateActiveChange(wasActive);
}

int SceneObject::sendMessage(std::string_view name, const std::string& text) {
    int ran = 0;
    // By index: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isDestroyed()) continue;
        if (auto* receiver = dynamic_cast<MessageReceiver*>(c))
            if (receiver->receiveMessage(name, text)) ++ran;
    }
    return ran;
}

void SceneObject::keepAcrossScenes() {
    // releaseRoot finds roots only, so a child first becomes a root of its own scene, keeping its
    // world pose.
    if (parent_) setParent(nullptr);
    Scene& persistent = engine_.scenes().persistentScene();
    if (scene_ == &persistent) return;
    persistent.adoptRoot(scene_->releaseRoot(*this));
}

void SceneObject::destroy() {
    if (!destroyed_) engine_.queueDestroy(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("null component added to " + name_);
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    // The owner is set and the component stored before the engine hears of it. On an inactive
    // object it is registered but not made live until a later activation.
    engine_.registerComponent(added);
    if (activeInHierarchy()) engine_.componentBecameLive(added);
    return added;
}

}  // namespace engine
