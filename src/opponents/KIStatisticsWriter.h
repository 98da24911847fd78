// Appends one CSV line per opponent lap to "statistics/<yyyyMMdd_HHmmss>_<track>_<direction>.csv"
// in the data folder, the header first in a new file; each line is flushed at once. Numbers are
// written the same in every locale. A failed write is logged (once per file) and the race goes on.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "opponents/KiLapStatistics.h"

class KIStatisticsWriter {
public:
    static constexpr const char* kHeader =
        "StartOption;Vehicle;lapTime;RespawnCounter;TooSlowCounter;FellOfMapCounter;TooLongToReachCheckpointCounter;"
        "TooSlowPositions;FellOfMapPositions;TooLongToReachCheckpointPositions";

    // The process-wide writer (its timestamp is taken at the first call).
    static KIStatisticsWriter& Instance();
    // A writer into a given folder with a given timestamp (tests).
    KIStatisticsWriter(std::filesystem::path folder, std::string timestamp);

    // False when the line could not be written (logged).
    bool AddLapEntry(const KiLapStatistics& lap);
    static std::string VectorListToString(const std::vector<glm::vec3>& positions);
    static std::string LapLine(const KiLapStatistics& lap);
    std::filesystem::path FileFor(const KiLapStatistics& lap) const;

private:
    std::filesystem::path _fileBasePath;
    std::string _timestamp;
    std::mutex mutex_;
    std::set<std::filesystem::path> reportedFailures_;
};
