/*
 * Replays recorded poses by way of a frame task. StartReplay opens the file and launches Replay,
 * which applies one line and then waits a frame. At the end of the file Replay clears playing, and
 * onFrame takes that as the signal to start over. An unreadable file or a bad line sets failed_,
 * which is not reset here, so onFrame stays idle afterwards.
 */
#include "prototypes/FileToPathTransformer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "prototypes/PathNumbers.h"

void FileToPathTransformer::onStart() { StartReplay(); }

void FileToPathTransformer::onFrame() {
    // The loop: a replay that reached the end starts again from the first line.
    if (started_ && !playing && !failed_) StartReplay();
}

void FileToPathTransformer::StartReplay() {
    started_ = true;
    // A fresh stream on each pass begins at the first line with no end-of-file state left from the
    // previous pass.
    _reader = std::ifstream(filePath, std::ios::binary);
    if (!_reader) {
        failed_ = true;
        engine::Log::error("FileToPathTransformer: {}:0: the path file cannot be opened; no replay", filePath);
        return;
    }
    playing = true;
    startTask(Replay());
}

engine::Task FileToPathTransformer::Replay() {
    playing = true;
    int lineNumber = 0;
    std::string line;
    while (true) {
        if (!std::getline(_reader, line)) {
            _reader.close();
            playing = false;
            co_return;
        }
        ++lineNumber;
        const auto pose = parsePathLine(line);
        if (!pose) {
            engine::Log::error("FileToPathTransformer: {}:{}: not six finite numbers separated by ';'; replay stopped",
                               filePath, lineNumber);
            _reader.close();
            failed_ = true;
            playing = false;
            co_return;
        }
        object().transform().setRotation(engine::math::fromEuler(pose->eulerDegrees));
        object().transform().setPosition(pose->position);
        ++linesPlayed_;
        // Without this wait the whole file would be applied within a single frame.
        co_await engine::nextFrame();
    }
}
