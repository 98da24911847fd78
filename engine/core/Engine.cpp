#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/EditorFields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One engine per thread: training runs several headless races side by side.
thread_local Engine* g_current = nullptr;
}

SceneObject* ObjectRef::get() const {
    if (slot == 0 || !Engine::hasCurrent()) return nullptr;
    return Engine::current().resolve(*this);
}

size_t Engine::nextTypeSlot() {
    static std::atomic<size_t> next{0};  // engines on several threads number their types together
    return next++;
}

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed) {
    previous_ = g_current;
    g_current = this;
    slots_.push_back({});  // slot 0 stays empty so a default ObjectRef never resolves
    scenes_ = std::make_unique<SceneManager>(*this);
    if (usesSimulatedClock()) {
        Clock::setSource([this] {
            return Clock::anchorMs() + static_cast<int64_t>(std::llround(time_.unscaledTime * 1000.0));
        });
    }
}

Engine::~Engine() {
    scenes_->destroyAll();
    processDestroys();
    scenes_->releaseUnloaded();
    for (auto& t : tasks_)
        if (t.handle) destroyTask(t.handle);
    tasks_.clear();
    scenes_.reset();
    if (usesSimulatedClock()) Clock::setSource(nullptr);
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

Timers::Id Engine::after(double realSeconds, std::function<void()> callback) {
    return timers_.after(realSeconds, std::move(callback), time_.realtimeSinceStartup());
}

void Engine::addSystem(EngineSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
    system.calledInPass_ = systemPass_;  // a pass under way now does not reach it; clears a mark from another engine
    systems_.push_back(&system);
    ++systemsVersion_;
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->systemOrder() < b->systemOrder(); });
}

void Engine::removeSystem(EngineSystem& system) {
    if (std::erase(systems_, &system) > 0) ++systemsVersion_;
}

template <typename Hook>
void Engine::forEachSystem(Hook&& hook) {
    const std::uint64_t pass = ++systemPass_;
    for (std::size_t i = 0; i < systems_.size();) {
        EngineSystem* system = systems_[i];
        if (system->calledInPass_ == pass) {
            ++i;
            continue;
        }
        system->calledInPass_ = pass;
        const std::uint64_t version = systemsVersion_;
        hook(*system);
        // After a change the list may have shifted: look again from the start, passing over the
        // systems this pass has already called.
        i = systemsVersion_ == version ? i + 1 : 0;
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) runFrame();
}

void Engine::runFrame(double unscaledDeltaSeconds) {
    const double dt = std::max(0.0, unscaledDeltaSeconds);
    inFrame_ = true;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.frameDeltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    const double activeBefore = time_.activeTime;
    if (time_.timeScale > 0.0f) time_.activeTime += dt;
    const double activeAfter = time_.activeTime;
    time_.time += dt * time_.timeScale;

    forEachSystem([this](EngineSystem& s) { s.onFrameBegin(*this); });

    startPending();
    const double step = Time::kFixedStepSeconds;
    accumulator_ = std::min(accumulator_ + dt * time_.timeScale, step * options_.maxStepsPerFrame);
    // The epsilon keeps a frame of exactly one step from losing it to rounding.
    int stepInFrame = 0;
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        // Each step of a frame sees the active clock where its slice of the frame ends, so stamps
        // taken in consecutive steps differ by a step whatever the frame rate.
        ++stepInFrame;
        time_.activeTime = std::min(activeBefore + stepInFrame * step / time_.timeScale, activeAfter);
        runFixedStep();
        startPending();
    }
    time_.activeTime = activeAfter;
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    startPending();
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->noFrameHook_ && c->enabledCalled_ && c->started_ && !c->destroyed_)
            invoke(*c, "onFrame", [c] { c->onFrame(); });
    }
    resumeTasks();
    const size_t lateCount = components_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = components_[i];
        if (c && !c->noLateFrameHook_ && c->enabledCalled_ && c->started_ && !c->destroyed_)
            invoke(*c, "onLateFrame", [c] { c->onLateFrame(); });
    }
    timers_.fire(time_.realtimeSinceStartup());
    processDestroys();
    scenes_->completePending();
    scenes_->releaseUnloaded();

    forEachSystem([this](EngineSystem& s) { s.onFrameEnd(*this); });
    ++time_.frameCount;
    inFrame_ = false;
}

void Engine::runFixedStep() {
    time_.inFixedStep = true;
    const size_t count = components_.size();
    for (const std::vector<size_t>& list : stepLists_) {
        // By position: a component added during the step lengthens the list (and waits, being past `count`).
        for (size_t k = 0; k < list.size() && list[k] < count; ++k) {
            Component* c = components_[list[k]];
            if (c && !c->noFixedStepHook_ && c->enabledCalled_ && c->started_ && !c->destroyed_)
                invoke(*c, "onFixedStep", [c] { c->onFixedStep(); });
        }
    }
    const float dt = Time::kFixedDeltaTime;
    forEachSystem([&](EngineSystem& s) { s.onAfterComponentsFixedStep(*this, dt); });
    forEachSystem([&](EngineSystem& s) { s.onPhysicsStep(*this, dt); });
    time_.fixedTime += Time::kFixedStepSeconds;
    ++time_.fixedStepCount;
    time_.inFixedStep = false;
}

void Engine::startPending() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        if (EditorFields::anyQueued()) invoke(*c, "onStart", [c] { EditorFields::applyBeforeStart(*c); });
        invoke(*c, "onStart", [c] { c->onStart(); });
    }
}

void Engine::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto pending = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.get())
            if (c->object().activeInHierarchy()) componentBecameLive(*c);
}

void Engine::componentBecameLive(Component& c) {
    noteLiveChange(c);
    if (c.destroyed_ || !c.enabled_ || c.enabledCalled_ || !c.object().activeInHierarchy()) return;
    if (!c.created_) {
        if (batchDepth_ > 0) {
            pendingCreate_.emplace_back(&c);
            return;
        }
        c.created_ = true;
        invoke(c, "onCreate", [&c] { c.onCreate(); });
        // onCreate may have switched the object or the component off again.
        if (c.destroyed_ || !c.enabled_ || !c.object().activeInHierarchy()) return;
    }
    c.enabledCalled_ = true;
    invoke(c, "onEnable", [&c] { c.onEnable(); });
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Engine::componentWentDormant(Component& c) {
    noteLiveChange(c);
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    invoke(c, "onDisable", [&c] { c.onDisable(); });
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    if (parent) {
        Scene* scene = parent->scene();
        SceneObject& object = scene->createObject(std::move(name));
        object.setParent(parent, false);
        return object;
    }
    Scene* scene = scenes_->activeScene();
    if (!scene) {
        // Objects made before any scene was loaded (tests, tools) get an empty scene of their own.
        SceneRegistry::add("Untitled", [](Scene&) {});
        scene = &scenes_->load("Untitled", LoadSceneMode::Additive);
    }
    return scene->createObject(std::move(name));
}

SceneObject& Engine::createObjectIn(Scene& scene, std::string name) { return scene.createObject(std::move(name)); }

namespace {

template <typename Pred>
SceneObject* searchTree(SceneObject& o, bool includeInactive, Pred& pred) {
    if (o.isDestroyed() || (!includeInactive && !o.activeSelf())) return nullptr;
    if (pred(o)) return &o;
    for (const auto& c : o.children())
        if (SceneObject* found = searchTree(*c, includeInactive, pred)) return found;
    return nullptr;
}

template <typename Pred>
void collectTree(SceneObject& o, Pred& pred, std::vector<SceneObject*>& out) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (pred(o)) out.push_back(&o);
    for (const auto& c : o.children()) collectTree(*c, pred, out);
}

}  // namespace

SceneObject* Engine::find(std::string_view name) const {
    auto pred = [name](SceneObject& o) { return o.name() == name; };
    for (Scene* scene : scenes_->loadedScenes())
        for (const auto& root : scene->roots())
            if (SceneObject* found = searchTree(*root, false, pred)) return found;
    for (const auto& root : scenes_->persistentScene().roots())
        if (SceneObject* found = searchTree(*root, false, pred)) return found;
    return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
    auto pred = [name](SceneObject& o) { return o.name() == name; };
    for (Scene* scene : scenes_->loadedScenes())
        for (const auto& root : scene->roots())
            if (SceneObject* found = searchTree(*root, true, pred)) return found;
    for (const auto& root : scenes_->persistentScene().roots())
        if (SceneObject* found = searchTree(*root, true, pred)) return found;
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> result;
    auto pred = [tag](SceneObject& o) { return o.compareTag(tag); };
    for (Scene* scene : scenes_->loadedScenes())
        for (const auto& root : scene->roots()) collectTree(*root, pred, result);
    for (const auto& root : scenes_->persistentScene().roots()) collectTree(*root, pred, result);
    return result;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

SceneObject* Engine::resolve(ObjectRef ref) const {
    if (ref.slot == 0 || ref.slot >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.slot];
    if (slot.generation != ref.generation || !slot.object || slot.object->isDestroyed()) return nullptr;
    return slot.object;
}

void Engine::registerObject(SceneObject& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = &object;
    object.ref_ = {index, slots_[index].generation};
    ++liveObjects_;
}

void Engine::unregisterObject(SceneObject& object) {
    Slot& slot = slots_[object.ref_.slot];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots_.push_back(object.ref_.slot);
    --liveObjects_;
}

void Engine::registerComponent(Component& component) {
    component.serial_ = nextSerial_++;
    component.stepOrder_ = component.fixedStepOrder();
    component.kind_ = component.componentKind();
    component.engineIndex_ = components_.size();
    components_.push_back(&component);
    stepLists_[static_cast<size_t>(component.stepOrder_)].push_back(component.engineIndex_);
    noteLiveChange(component);
}

void Engine::unregisterComponent(Component& component) {
    noteLiveChange(component);
    if (component.engineIndex_ < components_.size() && components_[component.engineIndex_] == &component) {
        components_[component.engineIndex_] = nullptr;
        ++nullComponents_;
    }
}

void Engine::queueDestroy(SceneObject& object) {
    if (object.destroyed_) return;
    // Mark the whole subtree at once, so look-ups stop finding it this very frame.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (const auto& c : o->components_) {
            c->destroyed_ = true;
            noteLiveChange(*c);
        }
        for (const auto& child : o->children_) stack.push_back(child.get());
    }
    destroyObjects_.push_back(object.ref_);
}

void Engine::queueDestroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    noteLiveChange(component);
    // A ComponentRef no longer resolves a destroyed component, so keep the owner and serial.
    pendingComponentDestroys_.push_back({component.object().ref(), component.serial()});
}

void Engine::processDestroys() {
    // Destroys may queue further destroys (onDestroy of one object destroying another); drain until quiet.
    while (!destroyObjects_.empty() || !pendingComponentDestroys_.empty()) {
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& [ref, serial] : components) {
            if (ref.slot >= slots_.size() || slots_[ref.slot].generation != ref.generation) continue;
            SceneObject* owner = slots_[ref.slot].object;
            if (!owner) continue;
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [serial = serial](const auto& c) { return c->serial() == serial; });
            if (it == list.end()) continue;
            Component* c = it->get();
            componentWentDormant(*c);
            if (c->created_) invoke(*c, "onDestroy", [c] { c->onDestroy(); });
            stopTasksOf(*c);
            // onDestroy may have added components and moved the list; find it again.
            std::erase_if(list, [serial = serial](const auto& p) { return p->serial() == serial; });
        }

        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        // Two passes: every dying object hears onDestroy while all of them still exist, so one
        // may still read another that goes in the same frame (a car its race, a scene's objects
        // each other); only then are they freed.
        for (ObjectRef ref : objects) {
            if (ref.slot >= slots_.size() || slots_[ref.slot].generation != ref.generation) continue;
            SceneObject* object = slots_[ref.slot].object;
            if (!object) continue;
            std::vector<SceneObject*> subtree{object};
            for (size_t i = 0; i < subtree.size(); ++i)
                for (const auto& child : subtree[i]->children_) subtree.push_back(child.get());
            for (SceneObject* o : subtree)
                for (const auto& c : o->components_) {
                    Component* comp = c.get();
                    componentWentDormant(*comp);
                    if (comp->created_) invoke(*comp, "onDestroy", [comp] { comp->onDestroy(); });
                    stopTasksOf(*comp);
                }
        }
        for (ObjectRef ref : objects) {
            // A parent freed earlier in this pass took its children with it; look each up again.
            if (ref.slot >= slots_.size() || slots_[ref.slot].generation != ref.generation) continue;
            SceneObject* object = slots_[ref.slot].object;
            if (!object) continue;
            std::unique_ptr<SceneObject> owned = object->detach();
            owned.reset();
        }
    }
    if (nullComponents_ > 64 && nullComponents_ * 4 > components_.size()) {
        std::erase(components_, nullptr);
        for (auto& list : stepLists_) list.clear();
        for (size_t i = 0; i < components_.size(); ++i) {
            components_[i]->engineIndex_ = i;
            stepLists_[static_cast<size_t>(components_[i]->stepOrder_)].push_back(i);
        }
        nullComponents_ = 0;
        forgetLiveChanges();
    }
}

void Engine::noteLiveChange(const Component& component) {
    ++componentsVersion_;
    ++kindVersions_[static_cast<size_t>(component.kind_)];
    // A list that caught up with the whole log goes on from its end, so starting the log again
    // costs the lists asked every frame nothing.
    constexpr size_t kLogLength = 1024;
    if (liveChanges_.size() == kLogLength) {
        liveChangesBase_ += liveChanges_.size();
        liveChanges_.clear();
    }
    liveChanges_.push_back(component.engineIndex_);
}

void Engine::forgetLiveChanges() {
    ++componentsVersion_;
    for (uint64_t& v : kindVersions_) ++v;
    // Past the end of the log: no list can go on from where it stopped.
    liveChangesBase_ += liveChanges_.size() + 1;
    liveChanges_.clear();
}

TaskHandle Engine::startTask(Component& owner, Task task) {
    Task::Handle handle = task.release();
    if (!handle) return {};
    const uint64_t id = nextTaskId_++;
    bool ended = true;
    try {
        ended = beginTask(handle);
    } catch (const std::exception& e) {
        reportException(owner, "frame task", e.what());
    }
    if (ended) {
        destroyTask(handle);
        return {id};
    }
    // A task started between frames resumes in the next one; one started during a frame waits a frame.
    tasks_.push_back({id, &owner, handle, inFrame_ ? time_.frameCount : -1});
    return {id};
}

void Engine::stopTask(TaskHandle handle) {
    for (auto& t : tasks_)
        if (t.id == handle.id) t.owner = nullptr;  // reaped after the resume pass; a task may stop itself
}

void Engine::stopTasksOf(const Component& owner) {
    for (auto& t : tasks_)
        if (t.owner == &owner) t.owner = nullptr;
}

bool Engine::isTaskRunning(TaskHandle handle) const {
    for (const auto& t : tasks_)
        if (t.id == handle.id) return t.owner != nullptr;
    return false;
}

void Engine::resumeTasks() {
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningTask& t = tasks_[i];
        if (!t.owner || t.startedInFrame == time_.frameCount) continue;
        if (t.owner->isDestroyed()) continue;
        if (!t.owner->object().activeInHierarchy()) continue;  // paused while its object is switched off
        Component* owner = t.owner;
        Task::Handle handle = t.handle;
        bool ended = true;
        try {
            ended = resumeTask(handle, time_.time, time_.realtimeSinceStartup());
        } catch (const std::exception& e) {
            reportException(*owner, "frame task", e.what());
        }
        if (ended) tasks_[i].owner = nullptr;  // tasks_ may have grown; index again
    }
    for (auto& t : tasks_)
        if (!t.owner && t.handle) {
            destroyTask(t.handle);
            t.handle = {};
        }
    std::erase_if(tasks_, [](const RunningTask& t) { return !t.handle; });
}

void Engine::reportException(Component& component, const char* hook, const char* what) {
    Log::error("{} of a component on \"{}\" failed: {}", hook, component.object().name(), what);
    if (options_.rethrowExceptions) throw;
}

}  // namespace engine
