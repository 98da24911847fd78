/*
 * Keeps one process-wide callback and forwards lines to it, dropping them while it is empty.
 */
#include "core/BezierDebugDraw.h"

#include <utility>

namespace {

// Built on first use, so it is ready even during static initialisation.
BezierDebugDraw::Sink& sink() {
    static BezierDebugDraw::Sink instance;
    return instance;
}

}  // namespace

void BezierDebugDraw::SetSink(Sink newSink) { sink() = std::move(newSink); }

bool BezierDebugDraw::HasSink() { return static_cast<bool>(sink()); }

void BezierDebugDraw::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds) {
    if (sink()) sink()(from, to, colour, seconds);
}
