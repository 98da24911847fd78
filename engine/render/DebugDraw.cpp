// Debug line and text queues.
#include "engine/render/DebugDraw.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<DebugLine>& lineQueue() {
    static std::vector<DebugLine> queue;
    return queue;
}
std::vector<DebugText>& textQueue() {
    static std::vector<DebugText> queue;
    return queue;
}
}  // namespace

void DebugDraw::line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float durationSeconds,
                     bool depthTest) {
    auto& q = lineQueue();
    // Drop the oldest rather than grow without bound when lines are queued faster than they expire.
    if (q.size() >= kMaxLines) q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(kMaxLines / 8));
    q.push_back({from, to, colour, std::max(durationSeconds, 0.0f), depthTest});
}

void DebugDraw::ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& colour,
                    float durationSeconds, bool depthTest) {
    line(origin, origin + direction, colour, durationSeconds, depthTest);
}

void DebugDraw::text(std::string text, glm::vec2 position, float pixelHeight, const glm::vec4& colour) {
    auto& q = textQueue();
    if (q.size() >= kMaxTexts) return;
    q.push_back({std::move(text), position, pixelHeight, colour});
}

const std::vector<DebugLine>& DebugDraw::lines() { return lineQueue(); }
const std::vector<DebugText>& DebugDraw::texts() { return textQueue(); }

void DebugDraw::endFrame(float realSeconds) {
    auto& q = lineQueue();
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
