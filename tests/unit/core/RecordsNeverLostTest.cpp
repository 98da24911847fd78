// No saved record is lost: every way a record file can fail to be read whole keeps it aside before
// a save replaces it; impossible entries are dropped while the valid ones stay; reads are bounded;
// two writers on one data folder both keep their results; a stale temporary file is cleaned up;
// a failed save is said on standard error and remembered for the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/RaceStatistics.h"
#include "core/SavingSystem.h"
#include "core/Settings.h"
#include "engine/storage/RecordFile.h"
#include "unit/core/SavedRecordsFixture.h"

namespace records_test {
namespace {

class RecordsNeverLostTest : public SavedRecordsFixture {
protected:
    static SingleRaceResultsInformation result(int32_t rank, int64_t time = 61000) {
        SingleRaceResultsInformation r;
        r.SetRank(rank);
        r.SetTimeOfRace(time);
        r.SetMapInternalName("Alpha_Map_005");
        r.SetKiInternalName("EASY");
        r.SetLapCount(1);
        return r;
    }
    bool keptAside(const std::string& name) const { return fs::exists(file(name + ".unreadable")); }
};

// Each way a statistics file can be there without the game being able to take it in whole.
TEST_F(RecordsNeverLostTest, EveryUnreadableFileIsKeptAsideBeforeASave) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::string valid =
        R"({"raceResultsSingleRace":[{"rank":2,"_timeOfRace":60000,"_mapInternalName":"Alpha_Map_005","_direction":0,)"
        R"("_kiInternalName":"EASY","_lapCount":1,"_versionNumber":"1"}],"raceResultsTournament":[]})";
    const Case cases[] = {
        {"not JSON", [](const fs::path& p) { std::ofstream(p) << "{\"raceResults"; }},
        {"wrong type of a list", [](const fs::path& p) { std::ofstream(p) << R"({"raceResultsSingleRace":5})"; }},
        {"a member the record does not know", [](const fs::path& p) { std::ofstream(p) << R"({"bestLap":12})"; }},
        {"an impossible rank", [](const fs::path& p) {
             std::ofstream(p) << R"({"raceResultsSingleRace":[{"rank":-5,"_timeOfRace":1000,"_lapCount":1}]})";
         }},
        {"a rank that is no number", [](const fs::path& p) {
             std::ofstream(p) << R"({"raceResultsSingleRace":[{"rank":"second","_timeOfRace":1000,"_lapCount":1}]})";
         }},
        {"no permission to read", [valid](const fs::path& p) {
             std::ofstream(p) << valid;
             ::chmod(p.c_str(), 0);
         }},
        {"too large", [](const fs::path& p) {
             std::ofstream out(p);
             out << R"({"raceResultsSingleRace":[)";
             out << std::string(engine::storage::kMaxRecordBytes, ' ') << "]}";
         }},
        {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a pipe in its place", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storage());
        fs::create_directories(storage());
        c.make(file("FastetTime.json"));
        if (std::string(c.name) == "no permission to read" && ::geteuid() == 0) {
            ::chmod(file("FastetTime.json").c_str(), 0600);
            continue;  // root reads every file; the permission case cannot be staged here
        }
        bool read = true;
        RaceStatistics statistics = SavingSystem::Read<RaceStatistics>(read);
        EXPECT_TRUE(statistics.RaceResultsSingleRace().empty() || !read);
        ASSERT_TRUE(statistics.AddRaceResultSingleRace(result(1)));
        EXPECT_TRUE(keptAside("FastetTime.json")) << "the old file was replaced without a kept copy";
        bool again = false;
        EXPECT_EQ(SavingSystem::Read<RaceStatistics>(again).RaceResultsSingleRace().size(), 1u);
        EXPECT_TRUE(again);
        ::chmod(file("FastetTime.json.unreadable").c_str(), 0600);
    }
}

TEST_F(RecordsNeverLostTest, ImpossibleEntriesAreDroppedWhileTheValidOnesStay) {
    writeFile("FastetTime.json",
              R"({"raceResultsSingleRace":[)"
              R"({"rank":1,"_timeOfRace":60000,"_mapInternalName":"Alpha_Map_005","_direction":0,"_kiInternalName":"EASY","_lapCount":1},)"
              R"({"rank":0,"_timeOfRace":60000,"_mapInternalName":"Alpha_Map_005","_direction":0,"_kiInternalName":"EASY","_lapCount":1},)"
              R"({"rank":3,"_timeOfRace":-1,"_mapInternalName":"Alpha_Map_005","_direction":0,"_kiInternalName":"EASY","_lapCount":1},)"
              R"({"rank":2,"_timeOfRace":70000,"_mapInternalName":"Alpha_Map_005","_direction":7,"_kiInternalName":"EASY","_lapCount":1},)"
              R"(12,)"
              R"({"rank":4,"_timeOfRace":80000,"_mapInternalName":"Alpha_Map_006","_direction":1,"_kiInternalName":"HARD","_lapCount":2}],)"
              R"("raceResultsTournament":[{"rank":-5,"numberOfRaces":3},{"rank":2,"numberOfRaces":3,"kiInternalName":"EASY"}]})");
    bool read = false;
    const RaceStatistics statistics = SavingSystem::Read<RaceStatistics>(read);
    ASSERT_TRUE(read);
    ASSERT_EQ(statistics.RaceResultsSingleRace().size(), 2u);
    EXPECT_EQ(statistics.RaceResultsSingleRace()[0].Rank(), 1);
    EXPECT_EQ(statistics.RaceResultsSingleRace()[1].Rank(), 4);
    ASSERT_EQ(statistics.RaceResultsTorunament().size(), 1u);
    EXPECT_EQ(statistics.RaceResultsTorunament()[0].Rank(), 2);
    EXPECT_GE(log_.count(engine::LogLevel::Warning), 3u);
    // A real win is still a personal best: no stored rank 0 or below stands in its way.
    EXPECT_EQ(statistics.GetBestRaceTimeSingleRace("Alpha_Map_005", RaceDirection::NORMAL, "EASY", 1)->Rank(), 1);
}

TEST_F(RecordsNeverLostTest, TwoGamesOnOneDataFolderBothKeepTheirResults) {
    ASSERT_TRUE(SavingSystem::Save(RaceStatistics{}));
    bool read = false;
    RaceStatistics mine = SavingSystem::Read<RaceStatistics>(read);
    // Another game, started on the same folder before this result came in, saves two of its own.
    const pid_t other = ::fork();
    if (other == 0) {
        bool ok = false;
        RaceStatistics theirs = SavingSystem::Read<RaceStatistics>(ok);
        const bool saved = theirs.AddRaceResultSingleRace(result(5)) && theirs.AddRaceResultSingleRace(result(6));
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(mine.AddRaceResultSingleRace(result(1)));
    const RaceStatistics onDisk = SavingSystem::Read<RaceStatistics>(read);
    ASSERT_EQ(onDisk.RaceResultsSingleRace().size(), 3u);
    EXPECT_EQ(onDisk.RaceResultsSingleRace()[0].Rank(), 5);
    EXPECT_EQ(onDisk.RaceResultsSingleRace()[2].Rank(), 1);
}

TEST_F(RecordsNeverLostTest, AStaleTemporaryFileIsRemovedByTheNextWrite) {
    fs::create_directories(storage());
    // A write killed half way by a process that is gone (pid 1 never writes our files, so use a
    // child that has ended), and one of a process that still runs.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    writeFile(".Settings.json.tmp-" + std::to_string(gone) + "-0", std::string(4096, 'x'));
    writeFile(".Settings.json.tmp-" + std::to_string(::getppid()) + "-3", "another game writing");
    ASSERT_TRUE(SavingSystem::Save(Settings{}));
    EXPECT_FALSE(fs::exists(file(".Settings.json.tmp-" + std::to_string(gone) + "-0")));
    EXPECT_TRUE(fs::exists(file(".Settings.json.tmp-" + std::to_string(::getppid()) + "-3")));
}

TEST_F(RecordsNeverLostTest, AFailedSaveIsSaidOnStandardErrorAndRemembered) {
    std::ofstream(storage()) << "a file where the folder should be";
    testing::internal::CaptureStderr();
    const bool saved = SavingSystem::Save(Settings{});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(said.find("Settings.json was not saved"), std::string::npos) << said;
    EXPECT_TRUE(SavingSystem::AnySaveFailed());
}

}  // namespace
}  // namespace records_test
