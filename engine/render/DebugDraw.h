// Developer overlays: lines and rays in the world with a colour and a duration, and text on the
// screen. Callable from anywhere; the renderer draws what is queued and ages it each frame.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
    float secondsLeft = 0.0f;  // real seconds; 0: this frame only
    bool depthTest = true;     // false: drawn over everything
};

struct DebugText {
    std::string text;
    glm::vec2 position{0.0f};  // pixels, bottom-left of the first line, origin bottom-left of the screen
    float pixelHeight = 16.0f;
    glm::vec4 colour{1.0f};
};

class DebugDraw {
public:
    // The queue never grows past this many lines: without a renderer nobody ages them.
    static constexpr size_t kMaxLines = 65536;
    static constexpr size_t kMaxTexts = 1024;

    // Off: every call below returns at once (the game switches the overlays on only in developer
    // runs). On by default so the engine's own tests see what they queue.
    static void setEnabled(bool on);
    static bool enabled();

    static void line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour = glm::vec4(1.0f),
                     float durationSeconds = 0.0f, bool depthTest = true);
    // From origin along direction; the direction's length is the ray's length (metres).
    static void ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& colour = glm::vec4(1.0f),
                    float durationSeconds = 0.0f, bool depthTest = true);
    // Three great circles (in the x-y, x-z and y-z planes) of a sphere, as line segments.
    static void wireSphere(const glm::vec3& centre, float radius, const glm::vec4& colour = glm::vec4(1.0f),
                           float durationSeconds = 0.0f, int segments = 16);
    // Opaque colour of a hue, saturation and value, each 0..1; the hue wraps round.
    static glm::vec4 hsv(float hue, float saturation = 1.0f, float value = 1.0f);
    // Text for this frame only.
    static void text(std::string text, glm::vec2 position, float pixelHeight = 16.0f,
                     const glm::vec4& colour = glm::vec4(1.0f));

    static const std::vector<DebugLine>& lines();
    static const std::vector<DebugText>& texts();
    // After a frame is drawn: lines whose time is up go (this-frame lines always), texts go.
    static void endFrame(float realSeconds);
    static void clear();
};

}  // namespace engine
