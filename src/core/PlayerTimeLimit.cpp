/*
 * Works out the deadline in one pass over the participants. With 3 laps and opponents home at
 * 90000 and 96000 ms, a lap is 90000 / 3 = 30000 and the deadline 126000.
 */
#include "core/PlayerTimeLimit.h"

#include <algorithm>

#include "core/Race.h"
#include "core/RaceParticipant.h"

std::optional<int64_t> PlayerTimeLimit::Deadline_ms(const Race& race) {
    bool playerOut = false, anyOpponent = false;
    int64_t winner = -1, lastHome = -1;
    for (const auto& p : race.Participants()) {
        const bool home = p->raceState == RaceParticipant::State::IN_FINISH;
        // The other phone's player is a person too: the limit is for the computer-driven field.
        if (p->IsPlayer() || p->purpose == RaceParticipant::Purpose::ENEMY_MULTI_HUMAN) {
            playerOut = playerOut || !home;
            continue;
        }
        if (!home) return std::nullopt;
        anyOpponent = true;
        // A negative winner means that no opponent time has been taken yet.
        winner = winner < 0 ? p->raceTime : std::min(winner, p->raceTime);
        lastHome = std::max(lastHome, p->raceTime);
    }
    if (!playerOut || !anyOpponent) return std::nullopt;
    // Without a positive lap count the winner's whole time stands for one lap, which also avoids
    // dividing by zero.
    const int64_t lap = race.laps > 0 ? winner / race.laps : winner;
    return lastHome + lap;
}
