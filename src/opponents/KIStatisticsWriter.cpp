/*
 * Turns the statistics of a finished lap into one semicolon-separated line and appends it to the
 * file for that track and direction. AddLapEntry drives the rest: FileFor chooses the path,
 * LapLine builds the text and VectorListToString formats the position columns. The timestamp is
 * fixed at construction, so all laps one writer records for a track and direction gather in the
 * same file. The file is opened anew for each lap and closed again afterwards.
 */
#include "opponents/KIStatisticsWriter.h"

#include <charconv>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace {

std::string number(float v) {
    char buffer[32];
    // to_chars ignores the locale and gives the shortest text that reads back as the same float.
    // It writes no terminating zero, so the string is built from the end pointer it returns.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string localTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The _r variant fills the local struct instead of a buffer shared by the whole process.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

}  // namespace

KIStatisticsWriter& KIStatisticsWriter::Instance() {
    static KIStatisticsWriter writer(engine::storage::DataFolder::root() / "statistics", localTimestamp());
    return writer;
}

KIStatisticsWriter::KIStatisticsWriter(std::filesystem::path folder, std::string timestamp)
    : _fileBasePath(std::move(folder)), _timestamp(std::move(timestamp)) {
    // With an error_code these calls report instead of throwing, so a folder that cannot be
    // created does not stop construction; the failure shows again when a lap is appended.
    std::error_code error;
    if (!std::filesystem::exists(_fileBasePath, error)) {
        engine::Log::info("{} doesnt exist. Creating...", _fileBasePath.string());
        std::filesystem::create_directories(_fileBasePath, error);
        if (error) engine::Log::error("KIStatisticsWriter: cannot create {}: {}", _fileBasePath.string(), error.message());
    }
}

std::string KIStatisticsWriter::VectorListToString(const std::vector<glm::vec3>& positions) {
    std::string text;
    for (const glm::vec3& p : positions) text += "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "), ";
    // Each point leaves a trailing ", " and the last one is cut off here. One point (1, 0, 2.5)
    // becomes "[(1, 0, 2.5)]", an empty list "[]".
    if (text.size() > 2) text.resize(text.size() - 2);
    return "[" + text + "]";
}

std::string KIStatisticsWriter::LapLine(const KiLapStatistics& lap) {
    // The order of the fields must match kHeader. Semicolons separate the columns because the
    // position lists contain commas.
    return std::to_string(lap.StartOption()) + ";" + enumName(lap.Vehicle()) + ";" + std::to_string(lap.LapTime()) + ";" +
           std::to_string(lap.RespawnCounter()) + ";" + std::to_string(lap.TooSlowCounter()) + ";" +
           std::to_string(lap.FellOfMapCounter()) + ";" + std::to_string(lap.TooLongToReachCheckpointCounter()) + ";" +
           VectorListToString(lap.TooSlowPositions()) + ";" + VectorListToString(lap.FellOfMapPositions()) + ";" +
           VectorListToString(lap.TooLongToReachCheckpointPositions());
}

std::filesystem::path KIStatisticsWriter::FileFor(const KiLapStatistics& lap) const {
    return _fileBasePath / (_timestamp + "_" + enumName(lap.Map()) + "_" +
                            (lap.Direction() == RaceDirection::REVERSED ? "REVERSED" : "NORMAL") + ".csv");
}

bool KIStatisticsWriter::AddLapEntry(const KiLapStatistics& lap) {
    // The lock spans the existence test and the append, so two threads cannot both take the file
    // for new and write the header twice.
    const std::lock_guard lock(mutex_);
    const std::filesystem::path file = FileFor(lap);
    std::error_code error;
    const bool isNew = !std::filesystem::exists(file, error);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        if (isNew) out << kHeader << '\n';
        out << LapLine(lap) << '\n';
        out.flush();
    }
    // Tested after the flush, so a failed open, write or flush all end up in the error branch.
    if (out) return true;
    if (reportedFailures_.insert(file).second)
        engine::Log::error("KIStatisticsWriter: cannot append to {}; opponent laps are not recorded there", file.string());
    return false;
}
