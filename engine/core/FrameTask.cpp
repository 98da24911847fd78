/*
 * Drives coroutine tasks as a chain in which each parent holds the raw handle of the nested task
 * it waits on. resumeTask walks down that chain, resumes the deepest task if its wait holds, and
 * when that task ends destroys it and lets the parent continue in the same call. The outermost
 * handle stays with the caller, which ends it through destroyTask.
 */
#include "engine/core/FrameTask.h"

#include "engine/core/Engine.h"

namespace engine {

bool Task::await_suspend(Handle parent) {
    Handle child = release();
    if (!child) return false;
    if (beginTask(child)) {  // finished at once: carry on without suspending
        auto error = child.promise().exception;
        child.destroy();
        if (error) std::rethrow_exception(error);
        return false;
    }
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

void DeadlineAwaiter::await_suspend(Task::Handle h) const {
    const Time& time = Engine::current().time();
    h.promise().wait = kind;
    // The deadline is an absolute time on the chosen clock: a wait of 3 s begun at 10 s ends at 13
    // s.
    h.promise().deadline =
        (kind == Task::WaitKind::ScaledDeadline ? time.time : time.realtimeSinceStartup()) + seconds;
}

namespace {

bool finish(Task::Handle handle) {
    if (handle.done()) {
        if (auto error = handle.promise().exception) {
            handle.promise().exception = nullptr;
            std::rethrow_exception(error);
        }
        return true;
    }
    return false;
}

bool ready(Task::promise_type& p, double scaledNow, double realNow) {
    switch (p.wait) {
        case Task::WaitKind::None:
        case Task::WaitKind::NextFrame: return true;
        case Task::WaitKind::Until: return p.predicate();
        // The epsilon absorbs the rounding of summed frame times, so a 0.1 s wait ends after exactly 5 frames.
        case Task::WaitKind::ScaledDeadline: return scaledNow + 1e-9 >= p.deadline;
        case Task::WaitKind::RealDeadline: return realNow + 1e-9 >= p.deadline;
        case Task::WaitKind::Child: return false;
    }
    return true;
}

}  // namespace

bool beginTask(Task::Handle handle) {
    handle.resume();
    return finish(handle);
}

bool resumeTask(Task::Handle handle, double scaledNow, double realNow) {
    auto& promise = handle.promise();
    if (promise.wait == Task::WaitKind::Child) {
        Task::Handle child = promise.child;
        bool childEnded = false;
        try {
            childEnded = resumeTask(child, scaledNow, realNow);
        } catch (...) {
            // Unlinked before it is destroyed, so that a later destroyTask on the parent does not
            // free the child a second time.
            promise.child = {};
            child.destroy();
            throw;
        }
        if (!childEnded) return false;
        promise.child = {};
        child.destroy();
    } else if (!ready(promise, scaledNow, realNow)) {
        return false;
    }
    // The old wait is cleared before resuming, because the coroutine records its next wait while
    // it runs and clearing afterwards would wipe that.
    promise.wait = Task::WaitKind::None;
    promise.predicate = nullptr;
    handle.resume();
    return finish(handle);
}

void destroyTask(Task::Handle handle) {
    if (!handle) return;
    // The parent's frame holds no owning Task for the child after release(), so destroying the
    // parent alone would leak it.
    if (handle.promise().child) destroyTask(handle.promise().child);
    handle.destroy();
}

}  // namespace engine
