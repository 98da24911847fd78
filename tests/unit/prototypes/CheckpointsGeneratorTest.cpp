// First-draft checkpoints from an ideal line: spacing and count on the test oval, numbering per
// list, the refused spacing, and the CSV lines' locale-free numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/glm.hpp>

#include "core/BezierCurve.h"
#include "engine/storage/DataFolder.h"
#include "prototypes/CSVWriterTest.h"
#include "prototypes/CheckpointsGenerator.h"

namespace {

// The oval is loaded from the game's own assets, and checkpoints are generated along it at several
// spacings. The same curve supplies the expected line count for the CSV writer, which runs against
// a temporary data folder. Locale and data folder are process-wide settings, so the tests that
// change them put them back before they end.
std::unique_ptr<BezierCurve> oval() {
    return BezierCurve::GenerateFromFile("Maps/Alpha_Map_004/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f), 100, 2,
                                         false);
}

}  // namespace

TEST(CheckpointsGenerator, OneCheckpointEveryNMetresOfTheOvalNumberedInItsOwnList) {
    const auto curve = oval();
    const float length = curve->EstimateLength();
    for (int every : {10, 20, 45}) {
        SCOPED_TRACE(every);
        const RouteOption list = CheckpointsGenerator::Generate(*curve, every, false);
        // The margin of 1.5 leaves room for the checkpoint at the start and for a last stretch
        // shorter than the spacing.
        EXPECT_NEAR(static_cast<double>(list.size()), length / every, 1.5);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].index, static_cast<int32_t>(i)) << "numbered 0.. however many lists came before";
            EXPECT_TRUE(list[i].possibleRecoverCheckpoint);
            EXPECT_FALSE(list[i].decisionCheckpoint || list[i].conditionCheckpoint || list[i].startAndTargetCheckpoint);
            EXPECT_NEAR(glm::length(list[i].normal), 1.0f, 1e-3f);
            if (i == 0) continue;
            // This measures the straight line between neighbours, which is shorter than the way
            // along a bend, hence a margin of 6 %: 0.6 m at a spacing of 10, 2.7 m at 45. The gap
            // from the last checkpoint back to the first is not measured.
            EXPECT_NEAR(glm::distance(list[i].position, list[i - 1].position), every, 0.06 * every);
        }
    }
}

TEST(CheckpointsGenerator, ASpacingBelowOneIsRefused) {
    const auto curve = oval();
    for (int every : {0, -3}) EXPECT_THROW(CheckpointsGenerator::Generate(*curve, every, false), CheckpointsGeneratorError);
    // A curve without points is refused with the same error even though the spacing is valid.
    EXPECT_THROW(CheckpointsGenerator::Generate(BezierCurve(), 20, false), CheckpointsGeneratorError);
}

TEST(CheckpointsGenerator, CsvLinesUseAPointWhateverTheLocale) {
    RouteOption list;
    list.emplace_back(glm::vec3(1.5f, -2.0f, 3.25f), glm::vec3(0.0f, 0.0f, 1.0f), false, true, false, false, 0);
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The returned text belongs to the C library and may be overwritten by the next setlocale
    // call, so it is copied before the locale changes.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Position values are separated by a semicolon and a space, the normal's by a semicolon alone.
    // German formatting would turn 1.5 into 1,5.
    EXPECT_EQ(CheckpointsGenerator::CsvLines(list), "1.5; -2; 3.25;0;0;1\n");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CheckpointsGenerator, TheCsvWriterWritesInsideTheDataFolder) {
    namespace fs = std::filesystem;
    // The data folder sits one level inside the test's own folder, so a file written beside it
    // would still be caught and removed.
    const fs::path folder = fs::temp_directory_path() / ("tiltrally-csv-" + std::to_string(::getpid())) / "data";
    fs::remove_all(folder.parent_path());
    engine::storage::DataFolder::setOverride(folder);
    CSVWriterTest writer;
    writer.bezierCurvePath = "Maps/Alpha_Map_004/BezierCurve_Direction_0_Option_0";
    const fs::path written = writer.Write();
    engine::storage::DataFolder::clearOverride();
    EXPECT_EQ(written, folder / "Saved_Inventory.csv");
    EXPECT_TRUE(fs::exists(written));
    // This is the name that results when folder and file name are joined without a separator.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "dataSaved_Inventory.csv"));
    // The spacing of 20 has to agree with the writer's default, since the test does not set one.
    // There is one line per checkpoint and no heading.
    const RouteOption expected = CheckpointsGenerator::Generate(*oval(), 20, false);
    std::ifstream in(written);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, expected.size());
    fs::remove_all(folder.parent_path());
}
