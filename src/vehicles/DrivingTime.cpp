/*
 * Derives the driving clock, step length and scaling from the current engine, with fallbacks when
 * none is running. The short forms of E and W fetch the live values and pass them to the overloads
 * that calculate; Within and Past build on W.
 */
#include "vehicles/DrivingTime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {
// About 290 years: far beyond any race, small enough that stamp + window never overflows.
constexpr double kLongestWindow_ms = 9.0e12;
}  // namespace

int64_t DrivingTime::Now() {
    if (!engine::Engine::hasCurrent()) return engine::Clock::Now();
    const double active_s = engine::Engine::current().time().activeTime;
    return engine::Clock::anchorMs() + static_cast<int64_t>(std::llround(active_s * 1000.0));
}

float DrivingTime::TimeScale() {
    return engine::Engine::hasCurrent() ? engine::Engine::current().time().timeScale : 1.0f;
}

float DrivingTime::DeltaTime() {
    return engine::Engine::hasCurrent() ? engine::Engine::current().time().deltaTime() : engine::Time::kFixedDeltaTime;
}

float DrivingTime::E(float k) { return E(k, TimeScale(), DeltaTime()); }

// With scale 1 and a 0.02 s step, k = 0.1 gives 0.12, while k = 0.9 gives 1.08 and is cut to 1.
float DrivingTime::E(float k, float timeScale, float dt_s) { return std::clamp(timeScale * dt_s * k * 60.0f, 0.0f, 1.0f); }

std::optional<int64_t> DrivingTime::W(int64_t d_ms) { return W(d_ms, TimeScale()); }

std::optional<int64_t> DrivingTime::W(int64_t d_ms, float timeScale) {
    // The negated test also catches NaN.
    if (!(timeScale > 0.0f)) return std::nullopt;
    const double window = static_cast<double>(d_ms) / static_cast<double>(timeScale);
    return static_cast<int64_t>(std::clamp(window, -kLongestWindow_ms, kLongestWindow_ms));
}

bool DrivingTime::Within(int64_t now_ms, int64_t stamp_ms, int64_t d_ms) {
    const auto w = W(d_ms);
    // At exactly stamp + window both Within and Past are false.
    return w && now_ms < stamp_ms + *w;
}

bool DrivingTime::Past(int64_t now_ms, int64_t stamp_ms, int64_t d_ms) {
    const auto w = W(d_ms);
    return !w || now_ms > stamp_ms + *w;
}

int64_t DrivingTime::StepCount() {
    return engine::Engine::hasCurrent() ? engine::Engine::current().time().fixedStepCount : 0;
}
