// The engine: owns the scenes, the objects' registry, time, the seeded random generator,
// timers and the platform services, and runs one frame in the fixed order:
//   poll input; due fixed steps (components by order, agent decisions, physics and its events);
//   onFrame; frame tasks; onLateFrame; timers; deferred destroys; scene loads; render; sound.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"

namespace engine {

struct EngineOptions {
    bool headless = true;
    // Headless runs use this frame time (seconds) and simulated time for Clock::Now.
    double headlessFrameTime = Time::kFixedStepSeconds;
    // A headless run that keeps step with the real world (another machine on the link) reads the
    // real Clock instead; its caller then paces the frames (RealTimeFrames) and passes their real length.
    bool realTimeClock = false;
    uint64_t seed = 1;
    // The accumulator never holds more than this many steps, so a stall cannot snowball.
    int maxStepsPerFrame = 8;
    // Tests turn this on to see an exception from a hook instead of a logged error.
    bool rethrowExceptions = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& current();
    static bool hasCurrent();

    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    Timers& timers() { return timers_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }

    // Timers on the real-time base (seconds).
    Timers::Id after(double realSeconds, std::function<void()> callback);

    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);
    // The first system of type T. Ray casts ask for the physics world many times a step, so the
    // answer is kept per type until a system is added or removed.
    template <typename T>
    T* findSystem() const {
        SystemCache& cache = slotFor(systemCaches_, typeSlot<T>());
        if (cache.version != systemsVersion_ + 1) {
            T* found = nullptr;
            for (auto* s : systems_)
                if ((found = dynamic_cast<T*>(s))) break;
            cache.system = found;
            cache.version = systemsVersion_ + 1;
        }
        return static_cast<T*>(cache.system);
    }

    // One frame of the given unscaled length (seconds); headless runs pass their fixed frame time.
    void runFrame(double unscaledDeltaSeconds);
    void runFrame() { runFrame(options_.headlessFrameTime); }
    void runFrames(int count);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Objects: created in the active scene (or the given one) unless given a parent.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& createObjectIn(Scene& scene, std::string name);

    // Look-ups over every loaded scene, including objects kept across scenes.
    SceneObject* find(std::string_view name) const;  // active objects only
    SceneObject* findIncludingInactive(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findComponent() const {
        const auto& live = liveComponents<T>();
        return live.empty() ? nullptr : live.front();
    }
    template <typename T>
    std::vector<T*> findComponents() const {
        return liveComponents<T>();
    }
    // The active and enabled components of one type, in creation order. Renderers, the agent
    // runtime and the interface ask every frame or step. A list catches up with a change by
    // looking again at the components that changed since it was last asked (props switching
    // their detail level, smoke, rockets change a few each frame), not at every component of the
    // engine; it is made afresh only when most of them changed. The reference is valid until
    // the next such change.
    template <typename T>
    const std::vector<T*>& liveComponents() const {
        auto& slot = slotFor(typeCaches_, typeSlot<T>());
        if (!slot) slot = std::make_unique<TypeCache<T>>();
        auto& cache = static_cast<TypeCache<T>&>(*slot);
        if (cache.version == componentsVersion_) return cache.items;
        const uint64_t logEnd = liveChangesBase_ + liveChanges_.size();
        if (cache.version != 0 && cache.seen >= liveChangesBase_ &&
            (logEnd - cache.seen) * 2 < components_.size()) {
            for (size_t i = static_cast<size_t>(cache.seen - liveChangesBase_); i < liveChanges_.size(); ++i)
                cache.renew(liveChanges_[i], liveAs<T>(liveChanges_[i]));
        } else {
            cache.items.clear();
            cache.indices.clear();
            for (size_t i = 0; i < components_.size(); ++i)
                if (T* typed = liveAs<T>(i)) {
                    cache.items.push_back(typed);
                    cache.indices.push_back(i);
                }
        }
        cache.version = componentsVersion_;
        cache.seen = logEnd;
        return cache.items;
    }
    // The state of a service whose calls are static (render settings, debug-draw queues, layer names,
    // the collision matrix): one copy per engine, so engines on two threads share none of it. Made on
    // first use as a copy of `initial`. Services reach it through perEngine<T>() (PerEngine.h).
    template <typename T>
    T& state(const T& initial) {
        auto& slot = slotFor(states_, typeSlot<T>());
        if (!slot) slot = std::make_unique<StateHolder<T>>(initial);
        return static_cast<StateHolder<T>&>(*slot).value;
    }

    // Called whenever components' liveness may have changed without saying which: every list is
    // made afresh at its next look-up.
    void componentsChanged() { forgetLiveChanges(); }
    // Moves with every change of a component's liveness and every component added or freed: a
    // cache built from components (which object carries which) stays valid while it holds.
    uint64_t componentsVersion() const { return componentsVersion_; }

    // While a batch is open (template instantiation, scene recipes), onCreate calls wait until
    // the whole tree exists, so components can find their siblings and children when created.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // Engine internals used by SceneObject, Component and ObjectRef.
    SceneObject* resolve(ObjectRef ref) const;
    void registerObject(SceneObject& object);
    void unregisterObject(SceneObject& object);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void queueDestroy(SceneObject& object);
    void queueDestroy(Component& component);
    void componentBecameLive(Component& component);
    void componentWentDormant(Component& component);
    template <typename Fn>
    void invoke(Component& component, const char* hook, Fn&& fn);

    TaskHandle startTask(Component& owner, Task task);
    void stopTask(TaskHandle handle);
    void stopTasksOf(const Component& owner);
    bool isTaskRunning(TaskHandle handle) const;

    size_t objectCount() const { return liveObjects_; }

private:
    struct TypeCacheBase {
        virtual ~TypeCacheBase() = default;
        uint64_t version = 0;
    };
    template <typename T>
    struct TypeCache : TypeCacheBase {
        uint64_t seen = 0;            // the end of the change log when the list was last brought up to date
        std::vector<T*> items;
        std::vector<size_t> indices;  // each item's place in components_, ascending
        // Puts the component at `index` in the list or takes it out.
        void renew(size_t index, T* live) {
            const auto at = std::lower_bound(indices.begin(), indices.end(), index);
            const auto pos = at - indices.begin();
            const bool present = at != indices.end() && *at == index;
            if (live && present) {
                items[static_cast<size_t>(pos)] = live;
            } else if (live) {
                indices.insert(at, index);
                items.insert(items.begin() + pos, live);
            } else if (present) {
                indices.erase(at);
                items.erase(items.begin() + pos);
            }
        }
    };
    // The component registered at `index` as a T, if it is live.
    template <typename T>
    T* liveAs(size_t index) const {
        Component* c = index < components_.size() ? components_[index] : nullptr;
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) return nullptr;
        return dynamic_cast<T*>(c);
    }
    // Notes a component whose liveness may have changed (by its place in components_).
    void noteLiveChange(const Component& component);
    // Every list is made afresh at its next look-up (places in components_ moved).
    void forgetLiveChanges();

    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <typename T>
    struct StateHolder : StateBase {
        explicit StateHolder(const T& initial) : value(initial) {}
        T value;
    };

    struct Slot {
        SceneObject* object = nullptr;
        uint32_t generation = 1;
    };
    struct RunningTask {
        uint64_t id;
        Component* owner;
        Task::Handle handle;
        int64_t startedInFrame;
    };

    bool usesSimulatedClock() const { return options_.headless && !options_.realTimeClock; }
    void startPending();
    void runFixedStep();
    // Calls `hook` once on each system, in order, without copying the list. A system added during
    // the pass waits for the next one; one removed before its turn is not called.
    template <typename Hook>
    void forEachSystem(Hook&& hook);
    void resumeTasks();
    void processDestroys();
    void reportException(Component& component, const char* hook, const char* what);

    // First, so it goes last: components and systems leaving with the engine may still use it.
    // Per-type slots are numbered once per process: these look-ups run many times a frame, and
    // hashing a type's name for each one showed in race profiles.
    static size_t nextTypeSlot();
    template <typename T>
    static size_t typeSlot() {
        static const size_t slot = nextTypeSlot();
        return slot;
    }
    template <typename P>
    static P& slotFor(std::vector<P>& slots, size_t slot) {
        if (slot >= slots.size()) slots.resize(slot + 1);
        return slots[slot];
    }
    std::vector<std::unique_ptr<StateBase>> states_;
    EngineOptions options_;
    Engine* previous_ = nullptr;
    Time time_;
    double accumulator_ = 0.0;
    Random random_;
    Timers timers_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    std::uint64_t systemsVersion_ = 0;  // counts additions and removals
    std::uint64_t systemPass_ = 0;      // numbers the passes of forEachSystem
    bool quitRequested_ = false;
    bool inFrame_ = false;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveObjects_ = 0;

    std::vector<Component*> components_;  // registration order; null where one was removed
    size_t nullComponents_ = 0;
    std::vector<ComponentRef<Component>> pendingStart_;
    std::vector<ComponentRef<Component>> pendingCreate_;
    int batchDepth_ = 0;
    uint64_t nextSerial_ = 1;

    std::vector<ObjectRef> destroyObjects_;
    std::vector<std::pair<ObjectRef, uint64_t>> pendingComponentDestroys_;

    std::vector<RunningTask> tasks_;
    uint64_t componentsVersion_ = 1;
    // The places in components_ of the components whose liveness may have changed, in the order
    // of the changes; the first one is change number liveChangesBase_. Kept short: when it is
    // full it starts again, and lists behind it are made afresh.
    std::vector<size_t> liveChanges_;
    uint64_t liveChangesBase_ = 1;
    mutable std::vector<std::unique_ptr<TypeCacheBase>> typeCaches_;
    struct SystemCache {
        uint64_t version = 0;  // systemsVersion_ + 1 when filled; 0: never looked up
        void* system = nullptr;
    };
    mutable std::vector<SystemCache> systemCaches_;
    uint64_t nextTaskId_ = 1;
};

template <typename Fn>
void Engine::invoke(Component& component, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportException(component, hook, e.what());
    } catch (...) {
        reportException(component, hook, "unknown exception");
    }
}

}  // namespace engine
