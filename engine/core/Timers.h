// One-shot timers on the real-time base; their callbacks run on the main thread, in the
// frame's timer phase, never from another thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Timers {
public:
    using Id = uint64_t;

    Id after(double realSeconds, std::function<void()> callback, double now);
    bool cancel(Id id);
    // Runs every timer whose expiry has passed, in expiry order (ties: creation order).
    void fire(double now);
    size_t pending() const { return timers_.size(); }
    void clear() { timers_.clear(); }

private:
    struct Entry {
        Id id;
        double expiry;
        std::function<void()> callback;
    };
    Id next_ = 1;
    std::vector<Entry> timers_;
};

}  // namespace engine
