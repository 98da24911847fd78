/*
 * Turns a curve resource into checkpoints, then into text lines, and writes them to the data
 * folder in one atomic step; a standard exception on the way ends in the log and an empty path.
 */
#include "prototypes/CSVWriterTest.h"

#include "core/BezierCurve.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "prototypes/CheckpointsGenerator.h"

std::filesystem::path CSVWriterTest::Write() {
    try {
        const auto curve = BezierCurve::GenerateFromFile(bezierCurvePath, glm::vec3(0.0f), 100, 2, false);
        const RouteOption checkpoints = CheckpointsGenerator::Generate(*curve, kEvery_m, false);
        // Inside the data folder, not beside it.
        const std::filesystem::path file = engine::storage::DataFolder::root() / kFileName;
        // Does nothing when the folder is already there.
        std::filesystem::create_directories(file.parent_path());
        engine::storage::writeFileAtomic(file, CheckpointsGenerator::CsvLines(checkpoints));
        engine::Log::info("{}", file.string());
        return file;
    } catch (const std::exception& e) {
        engine::Log::error("CSVWriterTest: no checkpoints written for {}: {}", bezierCurvePath, e.what());
        return {};
    }
}
