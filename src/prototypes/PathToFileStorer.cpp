/*
 * Appends the object's pose to a file from a coroutine that resumes each frame. The record flag is
 * the stop signal: the coroutine finds it cleared on its next resume, closes the file and ends.
 */
#include "prototypes/PathToFileStorer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "prototypes/PathNumbers.h"

void PathToFileStorer::startRecording() {
    if (IsRecording()) return;
    writer = std::ofstream(filePath, std::ios::binary | std::ios::trunc);
    if (!writer) {
        engine::Log::error("PathToFileStorer: cannot write the path file {}", filePath);
        return;
    }
    // Set before the task starts, since the coroutine ends at once when it finds the flag false.
    record = true;
    task_ = startTask(Recording());
}

// Stays true after stopRecording until the coroutine has resumed and ended, so a restart in
// between is ignored.
bool PathToFileStorer::IsRecording() const { return task_.valid() && engine().isTaskRunning(task_); }

engine::Task PathToFileStorer::Recording() {
    while (true) {
        if (!record) {
            writer.close();
            co_return;
        }
        const engine::Transform& t = object().transform();
        writer << formatPathLine({engine::math::toEuler(t.rotation()), t.position()}) << '\n';
        writer.flush();
        ++linesWritten_;
        co_await engine::nextFrame();
    }
}

void PathToFileStorer::onDestroy() {
    if (writer.is_open()) writer.close();
}
