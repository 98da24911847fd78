/*
 * Checks at which race time the player's race is cut off, and in which fields there is no such
 * limit. Each table row gives the purposes and arrival times of a field, the laps and the expected
 * deadline. The test builds a race from the row, marks those with a time as finished by hand, and
 * only then asks for the deadline, since the answer depends on who is home.
 */
#include <gtest/gtest.h>

#include "core/PlayerTimeLimit.h"
#include "core/RaceParticipant.h"
#include "RaceTestSupport.h"

namespace {

using race_test::gameParticipant;
using race_test::raceWith;
using Purpose = RaceParticipantPurpose;

struct Arrival {
    Purpose purpose;
    int64_t raceTime_ms;  // -1: still out
};

struct Case {
    const char* name;
    std::vector<Arrival> field;
    int32_t laps;
    // On the same scale as raceTime_ms; no value means that no limit applies.
    std::optional<int64_t> deadline_ms;
};

TEST(PlayerTimeLimitTest, OneLapAtTheWinnersPaceAfterTheLastOpponentOnceEveryOpponentIsHome) {
    // In the first row the winner needs 180000 ms for 3 laps, 60000 a lap; added to the last
    // opponent's 195500 that gives 255500.
    const Case cases[] = {
        {"player out, opponents home: last home + winner's time / laps",
         {{Purpose::PLAYER_SINGLE, -1}, {Purpose::ENEMY_SINGLE_KI, 180000}, {Purpose::ENEMY_SINGLE_KI, 195500}}, 3,
         195500 + 60000},
        {"the winner need not be listed first",
         {{Purpose::ENEMY_SINGLE_KI, 200000}, {Purpose::PLAYER_SINGLE, -1}, {Purpose::ENEMY_SINGLE_KI, 100000}}, 2,
         200000 + 50000},
        {"an opponent still out: no limit yet",
         {{Purpose::PLAYER_SINGLE, -1}, {Purpose::ENEMY_SINGLE_KI, 180000}, {Purpose::ENEMY_SINGLE_KI, -1}}, 3,
         std::nullopt},
        {"the player is home: nothing to limit",
         {{Purpose::PLAYER_SINGLE, 170000}, {Purpose::ENEMY_SINGLE_KI, 180000}}, 3, std::nullopt},
        {"no opponents: the player's race has no one to be measured by",
         {{Purpose::PLAYER_SINGLE, -1}}, 3, std::nullopt},
        {"the other phone's player is a person, not a computer opponent",
         {{Purpose::PLAYER_MULTI, -1}, {Purpose::ENEMY_MULTI_HUMAN, -1}}, 1, std::nullopt},
        {"a finished remote player does not count as an opponent",
         {{Purpose::PLAYER_MULTI, -1}, {Purpose::ENEMY_MULTI_HUMAN, 90000}}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameParticipant> field;
        // The position in the row becomes the participant's ID.
        for (size_t i = 0; i < c.field.size(); ++i) field.push_back(gameParticipant(static_cast<int32_t>(i), c.field[i].purpose));
        auto race = raceWith(field, c.laps);
        // The loop below pairs participants with rows by index, so the sizes must agree before it
        // runs.
        ASSERT_EQ(race->Participants().size(), c.field.size());
        for (size_t i = 0; i < c.field.size(); ++i) {
            // Those still out keep the state the new race gave them.
            if (c.field[i].raceTime_ms < 0) continue;
            RaceParticipant& p = *race->Participants()[i];
            p.raceState = RaceParticipant::State::IN_FINISH;
            p.raceTime = c.field[i].raceTime_ms;
        }
        EXPECT_EQ(PlayerTimeLimit::Deadline_ms(*race), c.deadline_ms);
    }
}

}  // namespace
