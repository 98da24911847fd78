// Developer aids of the driving prototypes: a text log flushed to a file in the data folder at
// most every 5 s, and the coloured sensor rays of the wall radar.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace engine {
class Transform;
}
class KIRaycastResult;

class DebugHelper {
public:
    static constexpr const char* kLogFileName = "LogQXVtestUdrikSabrel.txt";
    static constexpr int64_t kWriteInterval_ms = 5000;
    // The file stops growing here; later text is dropped with one warning.
    static constexpr uintmax_t kMaxFileBytes = 4u << 20;

    // Buffers "\n" + text; when the last write is more than 5 s ago, writes what is new.
    static void AppendText(const std::string& text);
    // Appends the text buffered since the last write to the file (the first write of a run
    // replaces the file) and empties the buffer.
    static void WriteDebugTextToFile();
    static const std::string& BufferedText() { return bufferedText; }
    // Forgets the buffer and the file of this run (tests).
    static void Reset();

    // A sensor ray from 2 m above the point one forward unit ahead of the transform, turned by
    // angle degrees about its up axis, flattened, `length` metres; hue 0.66 + 0.33 x aversion.
    static void drawRayDebug2(const engine::Transform& transform, float angle, float aversion, float length);
    // The earlier radar's ray: the same without the lift, turned by the result's angle and
    // 100 - angle metres long (`left` is not used).
    static void drawRayDebug(const engine::Transform& transform, const KIRaycastResult& result, bool left, float aversion);
    static glm::vec4 RayColour(float aversion);

private:
    static void drawRay(const engine::Transform& transform, float angle, float aversion, float length, float lift);

    static inline std::string bufferedText;
    static inline int64_t lastWrittenTime = -1;  // Clock ms; -1: taken at the first append
    static inline bool fileStarted = false;
    static inline bool warnedFull = false;
};
