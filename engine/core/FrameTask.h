// Frame tasks: C++20 coroutines that the engine resumes once per frame, after every onFrame,
// until what they wait for holds. A task belongs to a component and stops when the component
// is destroyed, or when it is stopped through its handle.
//
//   engine::Task countdown() {
//       co_await engine::waitSeconds(3.0f);        // scaled time: stops while paused
//       co_await engine::waitUntil([this] { return ready_; });
//       co_await engine::nextFrame();
//       co_await otherTask();                      // runs a nested task to its end
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Task {
public:
    enum class WaitKind { None, NextFrame, Until, ScaledDeadline, RealDeadline, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::function<bool()> predicate;
        double deadline = 0.0;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it at once up to its first wait, then resumes the awaiting task when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resumes the deepest waiting part of a task if its condition holds. Returns true when the
// whole task has ended. Rethrows an exception the task raised (after which it counts as ended).
bool resumeTask(Task::Handle handle, double scaledNow, double realNow);
// Runs a freshly started task to its first wait. Same result as resumeTask.
bool beginTask(Task::Handle handle);
// Destroys a task and every nested task it is waiting on.
void destroyTask(Task::Handle handle);

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = Task::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Task::Handle h) {
        h.promise().wait = Task::WaitKind::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

struct DeadlineAwaiter {
    Task::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter nextFrame() { return {}; }
// Capture only pointers and plain values in a predicate written inside the co_await: when a task
// is destroyed while it waits (its component went, its scene was replaced), GCC 12 destroys that
// closure twice, so a captured shared_ptr loses a count and frees what others still hold. Hold
// owners in a named local of the task and capture a raw pointer to them.
inline UntilAwaiter waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
// Scaled seconds: a paused game (time scale 0) does not advance them.
inline DeadlineAwaiter waitSeconds(double seconds) { return {Task::WaitKind::ScaledDeadline, seconds}; }
inline DeadlineAwaiter waitRealSeconds(double seconds) { return {Task::WaitKind::RealDeadline, seconds}; }

// A handle to a running task; a stale handle is safe to stop and reports not running.
struct TaskHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

}  // namespace engine
