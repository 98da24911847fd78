/*
 * Gives millisecond time stamps from a replaceable source or, without one, from a wall-clock
 * reading advanced by the steady clock. The anchor pair is shared by all threads, the source
 * belongs to the thread that set it.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
namespace {

struct Anchor {
    int64_t wallMs;
    std::chrono::steady_clock::time_point steady;
};

// Both clocks are read together once, on the first call, and stay fixed from then on.
const Anchor& anchor() {
    static const Anchor value{
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count(),
        std::chrono::steady_clock::now()};
    return value;
}

std::function<int64_t()>& source() {
    // Per thread, like the running engine whose simulated time it may read.
    thread_local std::function<int64_t()> value;
    return value;
}

}  // namespace

int64_t Clock::Now() {
    if (source()) return source()();
    const auto elapsed = std::chrono::steady_clock::now() - anchor().steady;
    // Fractions are cut: an anchor of 1000 ms plus 2.7 ms elapsed gives 1002.
    return anchor().wallMs + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void Clock::setSource(std::function<int64_t()> newSource) { source() = std::move(newSource); }

int64_t Clock::anchorMs() { return anchor().wallMs; }

}  // namespace engine
