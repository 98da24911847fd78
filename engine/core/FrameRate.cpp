#include "engine/core/FrameRate.h"

#include <atomic>

namespace engine {

namespace {
// Atomic: races run on several trainer threads at once, each asking for the game's pacing.
std::atomic<int> g_target{-1};
std::atomic<int> g_vSyncCount{1};  // on by default, as on phones
}  // namespace

void FrameRate::setTarget(int framesPerSecond) { g_target = framesPerSecond; }
int FrameRate::target() { return g_target; }
void FrameRate::setVSyncCount(int count) { g_vSyncCount = count; }
int FrameRate::vSyncCount() { return g_vSyncCount; }

}  // namespace engine
