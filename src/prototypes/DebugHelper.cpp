/*
 * Buffers debug text and writes it to a log file at intervals, and draws coloured rays that show
 * aversions around a transform. Appending is what triggers a timed write, so the last text stays
 * in the buffer until another append or a direct call to the writer. The first write replaces an
 * existing file and later ones append up to a size limit; a reset returns to that first state.
 */
#include "prototypes/DebugHelper.h"

#include "prototypes/KIResult.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/glm.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugDraw.h"
#include "engine/storage/DataFolder.h"

void DebugHelper::AppendText(const std::string& text) {
    const int64_t now = engine::Clock::Now();
    // A negative time marks that no interval is running, so the first text starts one instead of
    // being written at once.
    if (lastWrittenTime < 0) lastWrittenTime = now;
    bufferedText += "\n" + text;
    if (now - lastWrittenTime > kWriteInterval_ms) WriteDebugTextToFile();
}

void DebugHelper::WriteDebugTextToFile() {
    lastWrittenTime = engine::Clock::Now();
    const std::filesystem::path file = engine::storage::DataFolder::root() / kLogFileName;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Before the first write an old file's size does not count, since opening it below empties it.
    const uintmax_t size = fileStarted ? std::filesystem::file_size(file, error) : 0;
    if (fileStarted && !error && size + bufferedText.size() > kMaxFileBytes) {
        if (!warnedFull) engine::Log::warning("DebugHelper: {} is full; further text is dropped", file.string());
        warnedFull = true;
        // Discarded, so the buffer cannot keep growing once the file is full.
        bufferedText.clear();
        return;
    }
    std::ofstream out(file, std::ios::binary | (fileStarted ? std::ios::app : std::ios::trunc));
    if (!out) {
        // The buffer is kept, and since the write time was already updated, appends try again only
        // after another interval.
        engine::Log::error("DebugHelper: cannot write {}", file.string());
        return;
    }
    out << bufferedText;
    fileStarted = true;
    bufferedText.clear();
}

// Text not yet written is lost, and the next write starts the file over.
void DebugHelper::Reset() {
    bufferedText.clear();
    lastWrittenTime = -1;
    fileStarted = false;
    warnedFull = false;
}

// Aversion 0 gives hue 0.66 (blue), 0.5 gives 0.825 and 1 gives 0.99 (red).
glm::vec4 DebugHelper::RayColour(float aversion) {
    // Aversions past 1 (walls nearer than the radar expects) show as the reddest hue.
    return engine::DebugDraw::hsv(std::clamp(aversion, 0.0f, 1.0f) * 0.33f + 0.66f);
}

void DebugHelper::drawRayDebug2(const engine::Transform& transform, float angle, float aversion, float length) {
    drawRay(transform, angle, aversion, length, 2.0f);
}

void DebugHelper::drawRayDebug(const engine::Transform& transform, const KIRaycastResult& result, bool, float aversion) {
    drawRay(transform, result.angle, aversion, 100.0f - result.angle, 0.0f);
}

void DebugHelper::drawRay(const engine::Transform& transform, float angle, float aversion, float length, float lift) {
    if (!engine::DebugDraw::enabled()) return;
    const glm::mat4 toWorld = transform.localToWorld();
    // The w of 0 leaves out the translation, so this adds the transform's forward axis, then the
    // lift along world up.
    const glm::vec3 start = transform.position() + glm::vec3(toWorld * glm::vec4(0, 0, 1, 0)) + glm::vec3(0, lift, 0);
    const float a = glm::radians(angle);
    // Turned about the local up axis: a positive angle turns forward toward the right (+x).
    const glm::vec3 local(std::sin(a), 0.0f, std::cos(a));
    glm::vec3 direction = glm::vec3(toWorld * glm::vec4(local, 0.0f));
    // Keeps the ray level when the transform is pitched; it is not normalised again, so it then
    // draws shorter.
    direction.y = 0.0f;
    engine::DebugDraw::ray(start, direction * length, RayColour(aversion));
}
