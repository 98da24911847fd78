/*
 * Keeps one-shot callbacks in an unsorted list with absolute expiry times, so the time given to
 * after() and to fire() must come from the same clock.
 */
#include "engine/core/Timers.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

Timers::Id Timers::after(double realSeconds, std::function<void()> callback, double now) {
    const Id id = next_++;
    timers_.push_back({id, now + realSeconds, std::move(callback)});
    return id;
}

bool Timers::cancel(Id id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

// Due timers leave timers_ before any callback runs, so a callback may call after() or cancel()
// without disturbing the loop. A timer added there waits for the next fire(), even with a delay of
// 0.
void Timers::fire(double now) {
    std::vector<Entry> due;
    // The 1e-9 absorbs rounding in the summed expiry.
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Entry& e) { return e.expiry > now + 1e-9; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.expiry != b.expiry ? a.expiry < b.expiry : a.id < b.id;
    });
    for (auto& entry : due) {
        // One failing callback must not take the others (or the frame) with it.
        try {
            entry.callback();
        } catch (const std::exception& e) {
            Log::error("a timer's callback failed: {}", e.what());
        }
    }
}

}  // namespace engine
