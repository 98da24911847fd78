// Loading the player's records on first use: a first run, a partial file, corrupt files, several
// threads asking first at once, and the frame rate the graphics setting asks for.
#include "core/User.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "core/SavingSystem.h"
#include "engine/core/FrameRate.h"
#include "engine/storage/Json.h"
#include "unit/core/SavedRecordsFixture.h"

namespace records_test {
namespace {

class UserTest : public SavedRecordsFixture {};

TEST_F(UserTest, FirstRunGivesTheStarterRecordsAndWritesNothing) {
    User& user = User::Instance();
    EXPECT_EQ(user.settings.money, 100.0f);
    EXPECT_EQ(user.settings.ownedVehicles, std::vector<AvailableVehicles>{AvailableVehicles::CompactRallyCar});
    EXPECT_EQ(user.settings.ownedDifficulties, std::vector<AvailableKis>{AvailableKis::EASY});
    EXPECT_EQ(user.settings.graphicsSetting, Settings::GraphicsSetting::HIGH);
    EXPECT_EQ(user.settings.audioPercentageOfMaxVolume, 0.7f);
    EXPECT_EQ(user.settings.musicPercentageOfMaxVolume, 0.3f);
    EXPECT_EQ(user.settings.username, "");
    EXPECT_FALSE(user.userInformation.hasPlayedBefore);
    EXPECT_TRUE(user.raceStatistics.RaceResultsSingleRace().empty());
    EXPECT_TRUE(user.raceStatistics.RaceResultsTorunament().empty());
    EXPECT_EQ(&User::Instance(), &user);
    EXPECT_TRUE(snapshot().empty());

    // Changing a record in memory writes nothing either; only saving it does.
    user.settings.money = 40;
    EXPECT_TRUE(snapshot().empty());
    ASSERT_TRUE(SavingSystem::Save(user.settings));
    EXPECT_EQ(snapshot().size(), 2u);
}

TEST_F(UserTest, AFileWithOnlyMoneyKeepsEveryOtherDefault) {
    writeFile("Settings.json", R"({"money":250})");
    const Settings& settings = User::Instance().settings;
    EXPECT_EQ(settings.money, 250.0f);
    Settings expected;
    expected.money = 250.0f;
    EXPECT_EQ(engine::storage::toJsonString(settings), engine::storage::toJsonString(expected));
}

TEST_F(UserTest, CorruptFilesGiveDefaultsAndStayUntouchedByLoading) {
    writeFile("Settings.json", R"({"money":99999)");
    writeFile("FastetTime.json", "not json");
    writeFile("UserInformation.json", R"({"hasPlayedBefore":true,)");
    const auto before = snapshot();

    User& user = User::Instance();
    EXPECT_EQ(user.settings.money, 100.0f);
    EXPECT_TRUE(user.raceStatistics.RaceResultsSingleRace().empty());
    EXPECT_FALSE(user.userInformation.hasPlayedBefore);
    EXPECT_EQ(snapshot(), before);

    // The next stored result replaces the corrupt statistics file, which is kept beside it.
    ASSERT_TRUE(user.raceStatistics.AddRaceResultSingleRace(
        SingleRaceResultsInformation("Alpha_Map_005", RaceDirection::NORMAL, "ki_easy", 1, 61000, 1)));
    EXPECT_EQ(readFile("FastetTime.json.unreadable"), "not json");
    User::DiscardInstance();
    EXPECT_EQ(User::Instance().raceStatistics.RaceResultsSingleRace().size(), 1u);
}

// The trainer's engines, one per thread, all ask for the records in their first frame. Each
// thread must get the one instance, loaded once, and none may be handed an instance another
// thread then replaces (that freed it under the first, and the heap broke).
TEST_F(UserTest, ThreadsAskingFirstAtOnceShareOneLoadedInstance) {
    writeFile("Settings.json", R"({"money":250})");
    constexpr int kThreads = 8;
    std::vector<const User*> seen(kThreads, nullptr);
    std::vector<float> money(kThreads, 0.0f);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            const User& user = User::Instance();
            seen[static_cast<size_t>(i)] = &user;
            money[static_cast<size_t>(i)] = user.settings.money;
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], &User::Instance()) << "thread " << i;
        EXPECT_EQ(money[static_cast<size_t>(i)], 250.0f) << "thread " << i;
    }
}

TEST_F(UserTest, FrameRateFollowsTheGraphicsSettingWhileVerticalSyncIsOn) {
    const int previousVSync = engine::FrameRate::vSyncCount();
    const struct {
        int vSyncCount;
        Settings::GraphicsSetting graphics;
        int framesPerSecond;
    } cases[] = {
        {1, Settings::GraphicsSetting::LOW, 30},   {1, Settings::GraphicsSetting::MEDIUM, 60},
        {2, Settings::GraphicsSetting::HIGH, 120}, {0, Settings::GraphicsSetting::HIGH, -1},
        {-1, Settings::GraphicsSetting::LOW, -1},
    };
    User& user = User::Instance();
    for (const auto& c : cases) {
        engine::FrameRate::setVSyncCount(c.vSyncCount);
        user.settings.graphicsSetting = c.graphics;
        user.AdjustFrameRate();
        EXPECT_EQ(engine::FrameRate::target(), c.framesPerSecond) << c.vSyncCount;
    }
    engine::FrameRate::setVSyncCount(previousVSync);
}

}  // namespace
}  // namespace records_test
