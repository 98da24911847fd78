// Plays a path file written by PathToFileStorer on its object, one line per rendered frame, in an
// endless loop. A missing file or a malformed line is reported once (file:line) and ends the replay.
#pragma once

#include <fstream>
#include <string>

#include "engine/core/Component.h"

class FileToPathTransformer : public engine::Component {
public:
    std::string filePath;
    bool playing = false;

    void onStart() override;
    void onFrame() override;
    // True once a missing file or a bad line stopped the replay for good.
    bool Failed() const { return failed_; }
    int64_t LinesPlayed() const { return linesPlayed_; }

private:
    void StartReplay();
    engine::Task Replay();

    std::ifstream _reader;
    bool failed_ = false;
    bool started_ = false;
    int64_t linesPlayed_ = 0;
};
