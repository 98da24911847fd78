// Debug line and text queues.
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PerEngine.h"
#include "engine/math/Constants.h"

namespace engine {
namespace {
// One set of queues per engine, so worlds on two threads never draw into each other's.
struct DebugQueues {
    // Kept in queueing order, so the front holds the oldest lines, the ones dropped when the queue
    // is full.
    std::vector<DebugLine> lines;
    std::vector<DebugText> texts;
    bool enabled = true;
};
std::vector<DebugLine>& lineQueue() { return perEngine<DebugQueues>().lines; }
std::vector<DebugText>& textQueue() { return perEngine<DebugQueues>().texts; }
bool& enabledFlag() { return perEngine<DebugQueues>().enabled; }
}  // namespace

// Switching off stops new entries only; what is already queued stays until it expires or is
// cleared.
void DebugDraw::setEnabled(bool on) { enabledFlag() = on; }
bool DebugDraw::enabled() { return enabledFlag(); }

void DebugDraw::line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float durationSeconds,
                     bool depthTest) {
    if (!enabledFlag()) return;
    // A full queue loses 65536 / 8 = 8192 lines in one go, so the costly shift of the rest is not
    // paid on every call.
    auto& q = lineQueue();
    // Drop the oldest rather than grow without bound when lines are queued faster than they expire.
    if (q.size() >= kMaxLines) q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(kMaxLines / 8));
    q.push_back({from, to, colour, std::max(durationSeconds, 0.0f), depthTest});
}

void DebugDraw::ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& colour,
                    float durationSeconds, bool depthTest) {
    line(origin, origin + direction, colour, durationSeconds, depthTest);
}

void DebugDraw::wireSphere(const glm::vec3& centre, float radius, const glm::vec4& colour, float durationSeconds,
                           int segments) {
    // Written as a negated test so that a NaN radius is turned away as well.
    if (!enabledFlag() || segments < 3 || !(radius > 0.0f)) return;
    const float step = 2.0f * math::kPi / static_cast<float>(segments);
    // Point i on the circle in the given plane; i equal to segments is a full turn, which closes
    // the loop.
    auto point = [&](int plane, int i) {
        const float a = step * static_cast<float>(i);
        const float c = std::cos(a) * radius, s = std::sin(a) * radius;
        if (plane == 0) return centre + glm::vec3(c, s, 0.0f);
        if (plane == 1) return centre + glm::vec3(c, 0.0f, s);
        return centre + glm::vec3(0.0f, c, s);
    };
    // Three circles of 16 segments queue 48 lines, each counting toward the queue's limit.
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < segments; ++i) line(point(plane, i), point(plane, i + 1), colour, durationSeconds);
}

glm::vec4 DebugDraw::hsv(float hue, float saturation, float value) {
    // Keeps the fractional part, so -0.25 becomes 0.75.
    float h = hue - std::floor(hue);
    // An infinite or NaN hue ends up as red; converting it to an integer below would be undefined.
    if (!std::isfinite(h)) h = 0.0f;
    const float s = std::clamp(saturation, 0.0f, 1.0f), v = std::clamp(value, 0.0f, 1.0f);
    const float scaled = h * 6.0f;
    // A tiny negative hue can round up to exactly 1, giving 6 here; the remainder brings it back
    // to sector 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    // Within a sector one channel holds v, one holds p, and the third falls along q or rises along
    // t. Hue 0.25 at full saturation and value gives sector 1 and f 0.5, so the colour is (0.5, 1,
    // 0).
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void DebugDraw::text(std::string text, glm::vec2 position, float pixelHeight, const glm::vec4& colour) {
    if (!enabledFlag()) return;
    auto& q = textQueue();
    // A full text queue refuses the newcomer instead of dropping old entries, as endFrame empties
    // it anyway.
    if (q.size() >= kMaxTexts) return;
    q.push_back({std::move(text), position, pixelHeight, colour});
}

// This is the live queue, not a copy: queueing or ageing lines while walking it can invalidate
// iterators.
const std::vector<DebugLine>& DebugDraw::lines() { return lineQueue(); }
const std::vector<DebugText>& DebugDraw::texts() { return textQueue(); }

void DebugDraw::endFrame(float realSeconds) {
    auto& q = lineQueue();
    // Time is taken off before the expiry test: 0.05 s at 0.02 s a frame leaves 0.03, 0.01, then
    // -0.01, so the line is drawn in three frames.
    for (auto& l : q) l.secondsLeft -= realSeconds;
    // A line drawn "for one frame" (duration 0) is shown in exactly one frame.
    std::erase_if(q, [](const DebugLine& l) { return l.secondsLeft <= 0.0f; });
    textQueue().clear();
}

void DebugDraw::clear() {
    lineQueue().clear();
    textQueue().clear();
}

}  // namespace engine
