// Per-engine state behind a static interface: the running engine's copy of T, or the calling
// thread's own copy outside any engine. An engine's copy starts as the thread's copy at that moment,
// so settings made before the engine exists (a command-line switch, a test's set-up) carry into it,
// and two engines on two threads never see each other's changes.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

template <typename T>
T& perEngine() {
    thread_local T outside{};
    if (!Engine::hasCurrent()) return outside;
    return Engine::current().state<T>(outside);
}

}  // namespace engine
