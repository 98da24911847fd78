/*
 * Links a component to its owning object and, through that, to the engine, which does the
 * registration, task and destruction work. Apart from the guarded members, calls here need an
 * owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
    if (owner_) {
        // Tasks go first, while the component is still registered.
        owner_->engine().stopTasksOf(*this);
        owner_->engine().unregisterComponent(*this);
    }
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
    // A repeated value must not notify the engine twice.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is kept.
    if (!owner_) return;
    if (enabled)
        engine().componentBecameLive(*this);
    else
        engine().componentWentDormant(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::destroy() {
    // Only queues; the object stays alive on return.
    if (owner_ && !destroyed_) engine().queueDestroy(*this);
}

TaskHandle Component::startTask(Task task) { return engine().startTask(*this, std::move(task)); }
void Component::stopTask(TaskHandle handle) { engine().stopTask(handle); }
void Component::stopAllTasks() { engine().stopTasksOf(*this); }
bool Component::isTaskRunning(TaskHandle handle) const { return engine().isTaskRunning(handle); }

}  // namespace engine
