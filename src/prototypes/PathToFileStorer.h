// Records its object's pose into a text file once per rendered frame (see PathNumbers.h for the
// line format), for reproducible test drives that FileToPathTransformer plays back.
#pragma once

#include <fstream>
#include <string>

#include "engine/core/Component.h"

class PathToFileStorer : public engine::Component {
public:
    std::string filePath;
    bool record = false;

    // Opens filePath afresh and records from this frame on; a second call while recording changes nothing.
    void startRecording();
    void stopRecording() { record = false; }
    bool IsRecording() const;
    int64_t LinesWritten() const { return linesWritten_; }
    void onDestroy() override;

private:
    engine::Task Recording();

    std::ofstream writer;
    engine::TaskHandle task_{};
    int64_t linesWritten_ = 0;
};
