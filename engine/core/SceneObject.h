// A scene object: name, tag, layer, active flag, a Transform, components and owned children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    Engine& engine() const { return engine_; }
    ObjectRef ref() const { return ref_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const;
    // A direct child by name; a path "A/B" walks down through direct children.
    SceneObject* findChild(std::string_view nameOrPath) const;
    // Any descendant by name, depth first.
    SceneObject* findDescendant(std::string_view name) const;
    size_t siblingIndex() const;
    // Moves this child to `index` among its siblings (clamped; the last place when past the end).
    // Interfaces draw and hit-test children in this order. Root objects keep their place.
    void setSiblingIndex(size_t index);
    // Moves this object under a new parent (null: to the root of its scene). Keeps the world pose when asked.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // Marks this root object to survive scene changes.
    void keepAcrossScenes();

    // Destruction is deferred to the end of the frame; destroying twice is harmless.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
        return result;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* own = getComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        collectInChildren<T>(result, includeInactive);
        return result;
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the handler `name` (MessageReceiver) on each live component that declares one, in
    // component order; returns how many ran. Without a receiver the message is ignored.
    int sendMessage(std::string_view name, const std::string& text = {});

private:
    friend class Engine;
    friend class Scene;

    SceneObject(Engine& engine, Scene* scene, std::string name);

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* c : getComponents<T>()) out.push_back(c);
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    void propagateActiveChange(bool wasActive);
    std::unique_ptr<SceneObject> detach();

    Engine& engine_;
    Scene* scene_;  // the scene of a root object; children ask their root
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    ObjectRef ref_;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
ComponentRef<T>::ComponentRef(T* component) {
    if (component) {
        object_ = component->object().ref();
        serial_ = component->serial();
    }
}

template <typename T>
T* ComponentRef<T>::get() const {
    SceneObject* o = object_.get();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c->serial() == serial_ && !c->isDestroyed()) return dynamic_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine
