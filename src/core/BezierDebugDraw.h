// Where the ideal line's debug rays go. Nothing draws them until a developer view installs a sink,
// so building a line with drawing on costs nothing in a plain race.
#pragma once

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class BezierDebugDraw {
public:
    // One line from `from` to `to` in an RGBA colour, shown for `seconds`.
    using Sink = std::function<void(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds)>;

    static void SetSink(Sink sink);
    static bool HasSink();
    static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float seconds);
};
