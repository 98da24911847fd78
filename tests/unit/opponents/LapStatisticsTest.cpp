// Opponent lap statistics: the record's counters, and the CSV file's name, header, lines and
// position lists, in any locale; a failed write is reported, not thrown.
#include "opponents/KIStatisticsWriter.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <clocale>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they were written, so the comparison is byte for byte. A file
// that cannot be opened gives an empty string, which then fails the comparison.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decimal commas for every C++ stream and the C library while it lives, where the machine has such a locale.
class DecimalCommaLocale {
public:
    // The default std::locale is a copy of the current global one, so it has to be taken before
    // the body replaces it.
    DecimalCommaLocale() : previous_(std::locale()) {
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
        };
        // The locale owns the facet and deletes it with its last copy. A locale built this way has
        // no name, so making it global leaves the C library alone; that is why setlocale is called
        // separately.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
        // The first installed name wins. If none is installed, setlocale returns null and changes
        // nothing, and only the C++ streams use the comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) break;
    }
    ~DecimalCommaLocale() {
        std::locale::global(previous_);
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    std::locale previous_;
};

TEST(KiLapStatistics, CountsByReasonAndTheTotalForOthers) {
    KiLapStatistics lap(AvailableMaps::Hills, RaceDirection::NORMAL, 1, AvailableVehicles::SmallBus, 1000);
    lap.HadToRespawn(RespawnReason::TOO_SLOW, {1, 2, 3});
    lap.HadToRespawn(RespawnReason::FELL_OF_MAP, {4, 5, 6});
    // The value 7 matches none of the named reasons, so it raises only the total: 3 respawns,
    // while the counters by reason add up to 2.
    lap.HadToRespawn(static_cast<RespawnReason>(7), {7, 8, 9});
    lap.LapFinished(4500);
    // The lap time is finish minus start: 4500 - 1000 = 3500.
    EXPECT_EQ(lap.LapTime(), 3500);
    EXPECT_EQ(lap.RespawnCounter(), 3);
    EXPECT_EQ(lap.TooSlowCounter(), 1);
    EXPECT_EQ(lap.FellOfMapCounter(), 1);
    EXPECT_EQ(lap.TooLongToReachCheckpointCounter(), 0);
    EXPECT_EQ(lap.ToString(),
              "_lapTime: 3500, _fellOfMapCounter: 1, _tooLongToReachCheckpointCounter: 0, _tooSlowCounter: 1, "
              "_respawnCounter: 3");
}

TEST(KIStatisticsWriter, GoldenFileWithTheHeaderOnceInAnyLocale) {
    const fs::path folder = fs::temp_directory_path() / ("tiltrally-stats-" + std::to_string(::getpid()));
    // The process id keeps runs at the same time apart. A folder left by an earlier run is
    // removed, so that the writer has to make it and starts with an empty file.
    fs::remove_all(folder);
    {
        // The commas are in force while the writer is built and while it writes, and end with this
        // block, before the file is read back.
        DecimalCommaLocale commas;
        KIStatisticsWriter writer(folder, "20261226_235959");
        KiLapStatistics first(AvailableMaps::Hills, RaceDirection::REVERSED, 0, AvailableVehicles::CompactRallyCar, 0);
        first.LapFinished(61234);
        KiLapStatistics second(AvailableMaps::Hills, RaceDirection::REVERSED, 1, AvailableVehicles::Forklift, 0);
        second.HadToRespawn(RespawnReason::TOO_SLOW, {1, 2.5f, 3});
        second.HadToRespawn(RespawnReason::TOO_SLOW, {-0.25f, 0, 100});
        second.HadToRespawn(RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT, {7, 8, 9});
        second.LapFinished(70000);
        // Both laps share map and direction, so they go to one file, and the second must not
        // repeat the header.
        EXPECT_TRUE(writer.AddLapEntry(first));
        EXPECT_TRUE(writer.AddLapEntry(second));
    }
    EXPECT_TRUE(fs::exists(folder));  // made when missing
    EXPECT_EQ(readAll(folder / "20261226_235959_Hills_REVERSED.csv"),
              std::string(KIStatisticsWriter::kHeader) + "\n" +
                  "0;CompactRallyCar;61234;0;0;0;0;[];[];[]\n"
                  "1;Forklift;70000;3;2;0;1;[(1, 2.5, 3), (-0.25, 0, 100)];[];[(7, 8, 9)]\n");
    fs::remove_all(folder);
}

TEST(KIStatisticsWriter, AFailedWriteIsReportedAndTheRaceGoesOn) {
    const fs::path blocker = fs::temp_directory_path() / ("tiltrally-stats-file-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of the statement, so the file exists before the
    // writer runs. A path below a regular file cannot be made a folder.
    std::ofstream(blocker) << "a file where the folder should be";
    KIStatisticsWriter writer(blocker / "statistics", "x");
    KiLapStatistics lap(AvailableMaps::Port, RaceDirection::NORMAL, 0, AvailableVehicles::KI_Car, 0);
    // The second call shows that a failure repeats as a plain false and does not turn into an
    // exception.
    EXPECT_FALSE(writer.AddLapEntry(lap));
    EXPECT_FALSE(writer.AddLapEntry(lap));
    fs::remove(blocker);
}

}  // namespace
