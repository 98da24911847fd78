// The driving model's time base: a millisecond clock that stops while the game is paused, the
// easing factor E(k), the scaled window W(d) and the cadences of the per-step probes, all in one
// place so every part of the driving model counts time the same way.
#pragma once

#include <cstdint>
#include <optional>

class DrivingTime {
public:
    // ms since 1970 on the real-time base, less the time spent paused (time scale 0): stamps of
    // the driving model (spins, landings, drifts, wall contacts) are taken and compared on it, so
    // a pause does not use up a window. Without a running engine it is the wall clock.
    static int64_t Now();
    static float TimeScale();
    // Seconds: the fixed step inside a physics step, the scaled frame time elsewhere.
    static float DeltaTime();

    // E(k) = clamp(timeScale * dt * k * 60, 0, 1): the share of the way a value eases per step.
    static float E(float k);
    static float E(float k, float timeScale, float dt_s);

    // W(d): a window of d ms of game time, on the clock above: d / time scale, truncated. At time
    // scale 0 no game time passes and every window counts as elapsed, told by an empty result
    // (never an integer conversion of infinity). Huge results are capped so sums cannot overflow.
    static std::optional<int64_t> W(int64_t d_ms);
    static std::optional<int64_t> W(int64_t d_ms, float timeScale);

    // now < stamp + W(d): the stamp lies less than d ms back. False at time scale 0 and for a
    // stamp of -1 ("never") while now is past d.
    static bool Within(int64_t now_ms, int64_t stamp_ms, int64_t d_ms);
    // now > stamp + W(d): the window after the stamp is over. True at time scale 0.
    static bool Past(int64_t now_ms, int64_t stamp_ms, int64_t d_ms);

    // Cadences count physics steps, not rendered frames (a frame may run zero or several steps).
    static int64_t StepCount();
    static bool LimitsRefreshDue(int64_t step) { return step % 4 == 1; }
    static bool RoofProbeDue(int64_t step) { return (step + 4) % 5 == 0; }
    static bool SurfaceProbeDue(int64_t step) { return step % 8 == 1; }
};
