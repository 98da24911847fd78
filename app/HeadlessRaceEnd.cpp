/*
 * Decides after each frame whether a headless quick race is over and with which exit code. A
 * printer registered with GameFlowController receives the results tables, and AfterFrame compares
 * the number of tables started with the number already handled to notice a new one. A complete
 * table ends a versus run or moves a tournament on. Without one, time limits apply, counted from
 * the frame in which the current Race was first seen.
 */
#include "HeadlessRaceEnd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/GameFlowController.h"
#include "core/PlayerTimeLimit.h"
#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

// Cars are built in the first frames of a race scene; before this much game time nobody is missing yet.
constexpr double kBuildGrace_s = 10.0;

}  // namespace

HeadlessRaceEnd::HeadlessRaceEnd(engine::Engine& engine, GameMode gameMode, std::FILE* out)
    : engine_(engine), gameMode_(gameMode), printer_(out) {
    // The flow controller gets a pointer to a member of this object, so the destructor has to
    // withdraw it; its body runs before printer_ is destroyed.
    GameFlowController::SetResultsEcho(&printer_);
}

HeadlessRaceEnd::~HeadlessRaceEnd() { GameFlowController::SetResultsEcho(nullptr); }

// Looked up afresh on each call, because the controller and its race change with the scene. The
// result is null when the object, its component or the race is absent.
Race* HeadlessRaceEnd::CurrentRace() const {
    engine::SceneObject* holder = engine_.find("RaceController");
    auto* controller = holder ? holder->getComponent<RaceControllerHooks>() : nullptr;
    return controller ? controller->GetCurrentRace() : nullptr;
}

std::string HeadlessRaceEnd::MissingParticipants(const Race& race, bool onlyWithoutCar, size_t& count) const {
    std::string names;
    count = 0;
    for (const auto& p : race.Participants()) {
        if (p->raceState == RaceParticipant::State::IN_FINISH) continue;
        if (onlyWithoutCar && p->vehicle) return {};  // someone unfinished can still drive
        names += (count++ ? ", " : "") + std::string("ID ") + std::to_string(p->ID) + " (" +
                 enumName(p->selectedVehicle) + (p->vehicle ? "" : ", no car") + ")";
    }
    return names;
}

std::optional<int> HeadlessRaceEnd::AfterFrame() {
    const double now = engine_.time().time;
    Race* race = CurrentRace();
    // A different Race pointer means the next race has begun, so its time starts from zero. In a
    // tournament this gives each race its own limit.
    if (race && race != race_) {
        race_ = race;
        raceSeenAt_s_ = now;
    }

    // A complete table: the versus results end the run; a tournament presses Continue until its
    // last standings are out.
    const bool complete = race && printer_.tablesStarted() > handledTables_ &&
                          printer_.printedRows() >= race->Participants().size() && !race->Participants().empty();
    if (complete) {
        // Marking the table as handled keeps the same rows from being acted on again in the next
        // frame.
        handledTables_ = printer_.tablesStarted();
        if (gameMode_ != GameMode::TOURNAMENT) return 0;
        const GameFlowController* flow = engine_.findComponent<GameFlowController>();
        const bool standings = printer_.header() == "Tournament Score";
        // A missing flow controller or tournament state also ends the run, since there is then
        // nothing to say that another map follows. Standings before the last map fall through to
        // Continue, as do the results of a single race.
        if (standings && (!flow || !flow->tournamentStateHandler || flow->tournamentStateHandler->isLastMap())) return 0;
        printer_.Continue();
        return std::nullopt;
    }

    // Between races the current pointer is null while race_ still holds the old one. The limits
    // below must not run on a race that is gone.
    if (!race_ || race != race_) return std::nullopt;
    // One lap's allowance is added to the race distance, so a race of 3 laps gets four times
    // kSecondsPerLap.
    const double limit_s = kSecondsPerLap * (race->laps + 1);
    // No results table yet: the player is not home. Once the opponents are, the player's time is limited.
    if (gameMode_ == GameMode::VERSUS && printer_.tablesStarted() == handledTables_) {
        // The deadline is an optional, and while it is empty neither condition below can end the
        // race here. Race time is in milliseconds on Clock, whereas limit_s is compared with
        // engine time in seconds.
        const std::optional<int64_t> deadline = PlayerTimeLimit::Deadline_ms(*race);
        const int64_t raceTime_ms = engine::Clock::Now() - race->startTime;
        if (deadline && (raceTime_ms > *deadline || now - raceSeenAt_s_ > limit_s))
            return EndWithPlayersOut(*race, raceTime_ms);
    }
    size_t count = 0;
    if (now - raceSeenAt_s_ > kBuildGrace_s) {
        const std::string withoutCar = MissingParticipants(*race, true, count);
        if (count > 0) {
            std::fprintf(stderr, "tiltrally: the race cannot end: %zu participant(s) have no car: %s\n", count,
                         withoutCar.c_str());
            return kExitCannotEnd;
        }
    }
    // The last resort for any mode: it names everyone who is not in the finish and ends with an
    // error code, unlike the player's time limit above, which ends with 0.
    if (now - raceSeenAt_s_ > limit_s) {
        const std::string missing = MissingParticipants(*race, false, count);
        std::fprintf(stderr, "tiltrally: the race did not end within %.0f s of game time; not finished: %s\n", limit_s,
                     missing.c_str());
        return kExitCannotEnd;
    }
    return std::nullopt;
}

int HeadlessRaceEnd::EndWithPlayersOut(const Race& race, int64_t raceTime_ms) {
    // The table printed below is this method's own, so it is counted as handled here and not left
    // for AfterFrame.
    ++handledTables_;
    const GameFlowController* flow = engine_.findComponent<GameFlowController>();
    std::vector<GameParticipant> home, out;
    std::vector<int64_t> times;
    std::string missing;
    for (const RaceParticipant* p : GameFlowController::sortRaceParticipantByTimeAndRank(race)) {
        const bool finished = p->raceState == RaceParticipant::State::IN_FINISH;
        if (!finished)
            missing += (missing.empty() ? "" : ", ") + std::string("ID ") + std::to_string(p->ID) + " (" +
                       enumName(p->selectedVehicle) + ")";
        // Without a flow controller there are no GameParticipant records for the table, but the
        // names for the message are still collected.
        if (!flow) continue;
        const auto& all = flow->GetGameParticipants();
        const auto g = std::find_if(all.begin(), all.end(), [p](const GameParticipant& x) { return x.ID() == p->ID; });
        if (g == all.end()) continue;
        if (finished) {
            // home and times grow together, so the same index means the same participant in both.
            // The order is that of the sorted list being walked.
            home.push_back(*g);
            times.push_back(p->raceTime);
        } else {
            out.push_back(*g);
        }
    }
    printer_.InitResultsTable("Race Results", RaceResultsThridColumnMode::TIMES, false);
    printer_.AppendRaceResults(home, times);
    printer_.AppendNotFinished(out);
    // Whole seconds and the remainder are printed separately, with the remainder padded to three
    // digits: 61007 ms becomes 61.007.
    std::fprintf(stderr,
                 "tiltrally: every opponent was home and the player's time was up at %lld.%03lld s of race time (one "
                 "lap at the winner's pace after the last opponent); not finished: %s\n",
                 static_cast<long long>(raceTime_ms / 1000), static_cast<long long>(raceTime_ms % 1000), missing.c_str());
    return 0;
}
