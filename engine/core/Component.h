// The base of every behaviour attached to a scene object. The engine calls the hooks; a
// component never calls another component's hooks itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

class Collider;
struct Collision;
class Engine;
class SceneObject;
class Transform;

// The order in which components run their fixed step: agents decide, cars drive, rockets fly, the rest follow.
enum class FixedStepOrder : int { Agents = 0, Cars = 1, Rockets = 2, Others = 3 };

// Kinds of component whose comings and goings a system follows apart from the rest
// (Engine::componentsVersionOf): the physics asks which body a collider rides on again only
// when a body component came, went or was switched, not after every puff of smoke.
enum class ComponentKind : int { Others = 0, Bodies = 1, Count = 2 };

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *owner_; }
    // False only for a component made by hand and never added to an object.
    bool hasObject() const { return owner_ != nullptr; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // Removes this component at the end of the frame.
    void destroy();
    uint64_t serial() const { return serial_; }

    virtual FixedStepOrder fixedStepOrder() const { return FixedStepOrder::Others; }
    virtual ComponentKind componentKind() const { return ComponentKind::Others; }

    // Hooks.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // The base hooks do nothing but note that they were reached, so the engine stops calling a
    // component whose class has none of its own (an override never calls these).
    virtual void onFrame() { noFrameHook_ = true; }
    virtual void onLateFrame() { noLateFrameHook_ = true; }
    virtual void onFixedStep() { noFixedStepHook_ = true; }
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onContactBegin(const Collision& /*collision*/) {}
    virtual void onContactEnd(const Collision& /*collision*/) {}
    virtual void onDestroy() {}

    // Frame tasks owned by this component: started at once up to their first wait.
    TaskHandle startTask(Task task);
    void stopTask(TaskHandle handle);
    void stopAllTasks();
    bool isTaskRunning(TaskHandle handle) const;

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    uint64_t serial_ = 0;
    size_t engineIndex_ = 0;
    FixedStepOrder stepOrder_ = FixedStepOrder::Others;
    ComponentKind kind_ = ComponentKind::Others;
    bool noFrameHook_ = false;
    bool noLateFrameHook_ = false;
    bool noFixedStepHook_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // onEnable sent and not yet matched by onDisable
};

}  // namespace engine
