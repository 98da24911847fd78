// Saving and reading records as files: defaults for missing or unreadable files, unreadable files
// kept aside before a save, failed writes that keep the old file, and values read back checked.
#include "core/SavingSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>

#include "core/Settings.h"
#include "core/UserInformation.h"
#include "unit/core/SavedRecordsFixture.h"

namespace records_test {
namespace {

using engine::storage::toJsonString;

class SavingSystemTest : public SavedRecordsFixture {};

// The values are set away from the defaults, for example money 20500.25 against 100.0, so a field
// lost on the way to the file or back shows up as a difference.
Settings changedSettings() {
    Settings s;
    s.graphicsSetting = Settings::GraphicsSetting::LOW;
    s.steeringModeSetting = Settings::SteeringModeSetting::ALLBUTTONS;
    s.steeringResponsivenessSetting = Settings::SteeringResponsivenessSetting::HIGH;
    s.audioPercentageOfMaxVolume = 0.55f;
    s.musicPercentageOfMaxVolume = 0.0f;
    // The escapes are the two UTF-8 bytes of an accented e, so the name also checks that text
    // beyond ASCII survives.
    s.username = "Pellu \xC3\xA9";
    // A quarter is exact in binary, so the value can be compared with == after its trip through
    // decimal text.
    s.money = 20500.25f;
    s.ownedVehicles = {AvailableVehicles::CompactRallyCar, AvailableVehicles::Forklift};
    s.ownedDifficulties = {AvailableKis::EASY, AvailableKis::MEDIUM, AvailableKis::IMPOSSIBLE};
    return s;
}

TEST_F(SavingSystemTest, SavedRecordsReadBackFieldByField) {
    ASSERT_TRUE(SavingSystem::Save(changedSettings()));
    UserInformation user;
    user.hasPlayedBefore = true;
    user.lastMaterial = AvailabeMaterials::GOLD;
    user.lastVehicle = AvailableVehicles::Airplane;
    user.lastKIDifficulty = AvailableKis::EXTREME;
    user.lastMap = AvailableMaps::Desert;
    user.lastDirection = RaceDirection::REVERSED;
    user.lastNumberOfLaps = 3;
    user.lastGameMode = GameMode::TOURNAMENT;
    // Written through the record's own Save but read back through SavingSystem below, so both have
    // to agree on the file name and format.
    ASSERT_TRUE(user.Save());

    bool success = false;
    const Settings settings = SavingSystem::Read<Settings>(success);
    EXPECT_TRUE(success);
    // Comparing the JSON text covers all stored members at once.
    EXPECT_EQ(toJsonString(settings), toJsonString(changedSettings()));
    EXPECT_EQ(settings.username, "Pellu \xC3\xA9");
    EXPECT_EQ(settings.money, 20500.25f);

    const UserInformation read = SavingSystem::Read<UserInformation>(success);
    EXPECT_TRUE(success);
    EXPECT_EQ(toJsonString(read), toJsonString(user));
    EXPECT_EQ(readFile("UserInformation.json"), toJsonString(user));
}

TEST_F(SavingSystemTest, MissingFileGivesDefaultsAndCreatesNothing) {
    // Starts as the opposite of the expected result, so the check fails if Read leaves the flag
    // untouched.
    bool success = true;
    const Settings settings = SavingSystem::Read<Settings>(success);
    EXPECT_FALSE(success);
    EXPECT_EQ(toJsonString(settings), toJsonString(Settings{}));
    // The snapshot lists folders as well as files, so an empty one means that not even the storage
    // folder was made.
    EXPECT_TRUE(snapshot().empty());
}

TEST_F(SavingSystemTest, FirstSaveCreatesTheStorageFolderAndSaysSo) {
    ASSERT_TRUE(SavingSystem::Save(Settings{}));
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, storage().string() + " doesnt exist"));
    EXPECT_EQ(readFile("Settings.json"), toJsonString(Settings{}));
}

TEST_F(SavingSystemTest, UnreadableFileGivesDefaultsAndSurvivesUntilSavedOverThenIsKeptAside) {
    // Some of these are valid JSON, such as the list, null and the bare string, but a record has
    // to be an object, so they count as unreadable just like the cut-off text and the empty file.
    const std::vector<std::string> unreadable = {"{\"money\":250", "[1,2]", "", "null", "\xff\xfe{}", "\"money\""};
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        // Clears the copy kept by the previous case; otherwise this one would be kept as
        // Settings.json.unreadable.1 and the last check would see the older text.
        fs::remove_all(storage());
        writeFile("Settings.json", text);

        bool success = true;
        const Settings settings = SavingSystem::Read<Settings>(success);
        EXPECT_FALSE(success);
        EXPECT_EQ(toJsonString(settings), toJsonString(Settings{}));
        // Reading alone must leave the broken file as it is; only the save below moves it aside.
        EXPECT_EQ(readFile("Settings.json"), text);

        ASSERT_TRUE(SavingSystem::Save(changedSettings()));
        EXPECT_EQ(readFile("Settings.json"), toJsonString(changedSettings()));
        EXPECT_EQ(readFile("Settings.json.unreadable"), text);
    }
}

TEST_F(SavingSystemTest, AnEarlierBackupIsNeverOverwritten) {
    writeFile("Settings.json", "first broken");
    // There is no Read before this save, so Save itself has to find out that the file on disk is
    // unreadable.
    ASSERT_TRUE(SavingSystem::Save(Settings{}));
    writeFile("Settings.json", "second broken");
    ASSERT_TRUE(SavingSystem::Save(Settings{}));
    ASSERT_TRUE(SavingSystem::Save(Settings{}));  // a readable file is simply replaced
    EXPECT_EQ(readFile("Settings.json.unreadable"), "first broken");
    EXPECT_EQ(readFile("Settings.json.unreadable.1"), "second broken");
    // The exact count also shows that the third save made no further backup and that no temporary
    // file was left behind.
    EXPECT_EQ(snapshot().size(), 4u);  // the folder and three files
}

// Lowers the file size limit so that a write fails part-way, as a full disk would.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because a write beyond the limit raises
    // SIGXFSZ, which by default ends the process; when ignored, the write fails with an error
    // instead. Only the soft limit is lowered, so the destructor can raise it again without
    // privileges. The limit holds for the whole process, so keep the scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit is lifted while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(SavingSystemTest, FailedWriteKeepsTheOldFileAndIsReportedNotThrown) {
    ASSERT_TRUE(SavingSystem::Save(changedSettings()));
    const auto before = snapshot();

    Settings big = changedSettings();
    // The name alone is 64 KiB against a limit of 4 KiB, so this record cannot be written whole,
    // while the one saved before fits easily.
    big.username = std::string(64 * 1024, 'x');
    bool saved = true;
    {
        // The inner scope lifts the limit before the checks, so the test's own output is not cut
        // short by it.
        FileSizeLimit limit(4 * 1024);
        EXPECT_NO_THROW(saved = SavingSystem::Save(big));
    }
    EXPECT_FALSE(saved);
    // Equal snapshots show more than an intact Settings.json: the failed save left neither a
    // partial temporary file nor a kept-aside copy.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "Settings.json not saved"));
}

TEST_F(SavingSystemTest, NoDataFolderIsReportedNotThrown) {
    // A storage folder that is a file cannot hold records.
    std::ofstream(storage()) << "in the way";
    bool saved = true;
    EXPECT_NO_THROW(saved = SavingSystem::Save(Settings{}));
    EXPECT_FALSE(saved);
    bool success = true;
    EXPECT_NO_THROW(SavingSystem::Read<Settings>(success));
    EXPECT_FALSE(success);
}

// A bad value inside a well-formed object does not make the file unreadable: Read still reports
// success and only the affected field changes.
TEST_F(SavingSystemTest, ValuesOutOfRangeFallBackFieldByField) {
    const struct {
        const char* settingsJson;
        const char* what;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {R"({"audioPercentageOfMaxVolume":1.5,"musicPercentageOfMaxVolume":-0.2,"money":7})", "volumes clamped",
         [](const Settings& s) {
             // Volumes move to the nearest bound, not to their defaults: 1.5 becomes 1.0 instead
             // of 0.7, and -0.2 becomes 0.0 instead of 0.3.
             EXPECT_EQ(s.audioPercentageOfMaxVolume, 1.0f);
             EXPECT_EQ(s.musicPercentageOfMaxVolume, 0.0f);
             EXPECT_EQ(s.money, 7.0f);
         }},
        {R"({"audioPercentageOfMaxVolume":"loud","money":null,"username":5})", "wrong types keep defaults",
         [](const Settings& s) {
             EXPECT_EQ(s.audioPercentageOfMaxVolume, 0.7f);
             EXPECT_EQ(s.money, 100.0f);
             EXPECT_EQ(s.username, "");
         }},
        {R"({"money":1e300})", "money beyond a float keeps the default",
         [](const Settings& s) { EXPECT_EQ(s.money, 100.0f); }},
        {R"({"graphicsSetting":3,"steeringModeSetting":-1,"steeringResponsivenessSetting":0})", "unknown enums",
         [](const Settings& s) {
             // 3 and -1 name no enum value, so these two fields take their defaults, while the
             // valid 0 beside them is kept as LOW.
             EXPECT_EQ(s.graphicsSetting, Settings::GraphicsSetting::HIGH);
             EXPECT_EQ(s.steeringModeSetting, Settings::SteeringModeSetting::TOUCHTILT);
             EXPECT_EQ(s.steeringResponsivenessSetting, Settings::SteeringResponsivenessSetting::LOW);
         }},
        {R"({"ownedVehicles":[1,9],"ownedDifficulties":[0,2,6]})", "unknown list entries are dropped, the rest kept",
         [](const Settings& s) {
             // Lists are filtered entry by entry: 9 goes and 1 stays; 6 goes while 0 and 2 stay as
             // EASY and HARD in their order.
             EXPECT_EQ(s.ownedVehicles, std::vector<AvailableVehicles>{AvailableVehicles::CompactRallyCar});
             EXPECT_EQ(s.ownedDifficulties, (std::vector<AvailableKis>{AvailableKis::EASY, AvailableKis::HARD}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Settings.json", c.settingsJson);
        bool success = false;
        const Settings s = SavingSystem::Read<Settings>(success);
        EXPECT_TRUE(success);
        c.check(s);
    }

    // Lap counts are not clamped: 0, 5 and the fraction 2.5 all give the default 1, while 4 is
    // kept. Each field is judged alone, so map 3 survives beside 5 laps, and 4 laps survive beside
    // the unknown map 8 and direction 2.
    const struct {
        const char* userJson;
        int32_t laps;
        AvailableMaps map;
        RaceDirection direction;
    } userCases[] = {
        {R"({"lastNumberOfLaps":0})", 1, AvailableMaps::Hills, RaceDirection::NORMAL},
        {R"({"lastNumberOfLaps":5,"lastMap":3})", 1, AvailableMaps::Port, RaceDirection::NORMAL},
        {R"({"lastNumberOfLaps":4,"lastMap":8,"lastDirection":2})", 4, AvailableMaps::Hills, RaceDirection::NORMAL},
        {R"({"lastNumberOfLaps":2.5,"lastDirection":1})", 1, AvailableMaps::Hills, RaceDirection::REVERSED},
    };
    for (const auto& c : userCases) {
        SCOPED_TRACE(c.userJson);
        writeFile("UserInformation.json", c.userJson);
        bool success = false;
        const UserInformation u = SavingSystem::Read<UserInformation>(success);
        EXPECT_EQ(u.lastNumberOfLaps, c.laps);
        EXPECT_EQ(u.lastMap, c.map);
        EXPECT_EQ(u.lastDirection, c.direction);
    }
}

}  // namespace
}  // namespace records_test
