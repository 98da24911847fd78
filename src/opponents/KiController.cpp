/*
 * Supervises one opponent car while it races, puts it back on the route when it is stuck or lost,
 * and slows it behind a car close ahead. Each fixed step runs the checks in CheckOnKis; a hit
 * starts RespawnTask, which moves the car and gives _mainKi its new target. _respawnCompleted
 * holds back checks and throttling until that task ends. With statistics on, respawns collect in a
 * per-lap record that OnLapFinished writes out. Init has to come before onStart, which builds the
 * first record from its values.
 */
#include "opponents/KiController.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DebugDraw.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIStatisticsWriter.h"
#include "opponents/KIUtils.h"
#include "opponents/MainKiInference.h"

namespace {

// Atomic because controllers may run on several threads. onStart reads it once, so a later switch
// does not affect a controller that has already started.
std::atomic<bool> statisticsEnabled{false};

// Where respawns happened, for the debug view: per thread (one world per thread) and bounded.
std::deque<glm::vec3>& positionsOf(RespawnReason reason) {
    thread_local std::deque<glm::vec3> lists[3];
    const auto i = static_cast<size_t>(reason);
    // A reason outside the three lists falls back to the first, which keeps the index in bounds.
    return lists[i < 3 ? i : 0];
}

}  // namespace

void KiController::SetStatisticsEnabled(bool enabled) { statisticsEnabled = enabled; }
bool KiController::StatisticsEnabled() { return statisticsEnabled; }

const std::deque<glm::vec3>& KiController::RecordedPositions(RespawnReason reason) { return positionsOf(reason); }

void KiController::Init(AvailableMaps map, RaceDirection direction, int option, AvailableVehicles vehicle) {
    _currentMap = map;
    _currentDirection = direction;
    _startOption = option;
    _vehicle = vehicle;
}

// Null until _mainKi and its car exist, so callers test the result.
EnemyControlKi* KiController::Car() const { return _mainKi ? _mainKi->enemyControlKi : nullptr; }

RaceParticipant* KiController::OwnParticipant() const {
    EnemyControlKi* car = Car();
    return car ? car->raceParticipant : nullptr;
}

void KiController::onStart() {
    if (StatisticsEnabled()) {
        _createStatistics = true;
        _kiLapStatistics.emplace(_currentMap, _currentDirection, _startOption, _vehicle);
    }
    // Registered even without statistics, as OnLapFinished checks that itself. The callback holds
    // a bare this, so it must not be called once the controller is gone.
    if (_mainKi) _mainKi->SetOnLapCompleted([this](int lap) { OnLapFinished(lap); });
}

void KiController::onFixedStep() {
    EnemyControlKi* car = Car();
    if (!car || !car->IsSetUp()) return;
    // Taken once the car's tuning is in place; before its set-up the value would be the default.
    if (!originalTaken_) {
        // Read only once: ThrottleKi later writes to this same field, and a second reading could
        // take a throttled value for the car's own top speed.
        originalTaken_ = true;
        originalMaxSpeedForward = car->specsOriginal.maxSpeedForward;
        engine::Log::info("Original Max Speed Forward: {}", originalMaxSpeedForward);
    }
    if (RaceParticipant* own = car->raceParticipant) {
        // Compared with the count of the previous step, so a restart is reported once, in the step
        // where it shows.
        if (own->lap_official < lastLapSeen_)
            engine::Log::warning("Opponent {}: lap count restarted (a respawn put it past a race sensor it had not "
                                 "driven through)",
                                 own->ID);
        lastLapSeen_ = own->lap_official;
    }
    // _mainKi needs no test here, since Car() could only return a car through it. Waiting for
    // _respawnCompleted keeps a second respawn from starting while the first is still moving the
    // car.
    if (car->mode != VehicleMode::RACING || !_mainKi->EpisodeBeginCompleted() || !_respawnCompleted) return;
    if (CheckOnKis()) {
        ResetTimers();
        startTask(RespawnTask());
    }
    if (enableAutoDistanceKeeping) ThrottleIfToCloseToNextPlayer();
}

void KiController::onFrame() {
    const engine::Input* input = engine().findSystem<engine::Input>();
    const RaceParticipant* own = OwnParticipant();
    // Reacts to the release of the key, and only for participant 1, so one press gives one line
    // however many opponents there are.
    if (input && own && own->ID == 1 && input->state().getKeyUp(engine::Key::H))
        engine::Log::info("Distance to the car ahead: {}", GetDistanceToNextPlayer());
    if (engine::DebugDraw::enabled())
        for (const auto& [reason, colour] : {std::pair{RespawnReason::TOO_SLOW, glm::vec4(1, 0.92f, 0.016f, 1)},
                                             std::pair{RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT, glm::vec4(1, 0, 0, 1)},
                                             std::pair{RespawnReason::FELL_OF_MAP, glm::vec4(0, 0, 1, 1)}})
            for (const glm::vec3& p : positionsOf(reason))
                for (const glm::vec3 axis : {glm::vec3(3, 0, 0), glm::vec3(0, 3, 0), glm::vec3(0, 0, 3)})
                    engine::DebugDraw::line(p - axis, p + axis, colour, 0.0f);  // a 3 m star marks the spot
}

int32_t KiController::GetCurrentNumberOfLaps() const { return _mainKi ? _mainKi->CurrentLapBasedOnCheckpointIterations() : 0; }

void KiController::DestroyKi() {
    if (EnemyControlKi* car = Car(); car && car->container) car->container->destroy();
}

// Clears the step counters along with the times, because the times are computed from the counters
// and would otherwise jump back at the next step. _wasOverMinSpeedOnce is left as it is.
void KiController::ResetTimers() {
    _totalTimeBelowMinSpeed = 0.0f;
    _totalTimeSinceReachingCurrentCheckpoint = 0.0f;
    stepsBelowMinSpeed_ = 0;
    stepsOnTarget_ = 0;
}

bool KiController::TookTooLongToReachNextCheckpoint() {
    const KiCheckpoint* target = _mainKi ? _mainKi->GetCurrentCheckpoint() : nullptr;
    // Targets are compared by address, so the same index on another option counts as a new target
    // and starts the clock afresh.
    if (target != _lastCheckpoint) {
        _totalTimeSinceReachingCurrentCheckpoint = 0.0f;
        stepsOnTarget_ = 0;
        _lastCheckpoint = target;
        return false;
    }
    // Counted in whole steps, so 7 s is exceeded at the same step whatever the float rounding.
    _totalTimeSinceReachingCurrentCheckpoint = static_cast<float>(++stepsOnTarget_) * engine::Time::kFixedDeltaTime;
    if (_totalTimeSinceReachingCurrentCheckpoint <= MaxTimeToReachNextCheckpoint) return false;
    _totalTimeSinceReachingCurrentCheckpoint = 0.0f;
    stepsOnTarget_ = 0;
    RecordRespawn(RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT);
    return true;
}

bool KiController::SpeedIsTooLow() {
    EnemyControlKi* car = Car();
    // Speed along the car's own forward axis: a car that rolls backwards counts as too slow,
    // however fast it is.
    const float v = car ? car->GetLocal_Velocity().z : 0.0f;
    if (v > _minSpeed) {
        _wasOverMinSpeedOnce = true;
        _totalTimeBelowMinSpeed = 0.0f;
        stepsBelowMinSpeed_ = 0;
        return false;
    }
    // A car that has not yet exceeded the minimum speed is not judged, so waiting at a standstill
    // does not trigger a respawn.
    if (!_wasOverMinSpeedOnce) return false;
    _totalTimeBelowMinSpeed = static_cast<float>(++stepsBelowMinSpeed_) * engine::Time::kFixedDeltaTime;
    if (_totalTimeBelowMinSpeed <= _maxTimeBelowMinSpeed) return false;
    // Arms the check anew: the car must first get above the minimum speed again, or it would be
    // respawned while still pulling away.
    _wasOverMinSpeedOnce = false;
    stepsBelowMinSpeed_ = 0;
    RecordRespawn(RespawnReason::TOO_SLOW);
    return true;
}

// One distance test covers both cases, as a falling car also moves away from its target. Either
// way the reason recorded is FELL_OF_MAP.
bool KiController::IsTooFarAwayFromCheckpointOrFellDownMap() {
    if (!_mainKi || !_mainKi->GetCurrentCheckpoint() || _mainKi->CalculateDistanceToCurrentCheckpoint() <= kMaxDistanceToTarget)
        return false;
    RecordRespawn(RespawnReason::FELL_OF_MAP);
    return true;
}

bool KiController::CheckOnKis() {
    // Evaluation stops at the first hit, so at most one reason is recorded per step, and the order
    // decides which one when several apply.
    return TookTooLongToReachNextCheckpoint() || SpeedIsTooLow() || IsTooFarAwayFromCheckpointOrFellDownMap();
}

void KiController::RecordRespawn(RespawnReason reason) {
    // The counts are kept even without statistics; positions are recorded only with them.
    if (const auto i = static_cast<size_t>(reason); i < _respawnCounts.size()) ++_respawnCounts[i];
    if (!_createStatistics || !_kiLapStatistics) return;
    const glm::vec3 position = object().transform().position();
    _kiLapStatistics->HadToRespawn(reason, position);
    std::deque<glm::vec3>& list = positionsOf(reason);
    list.push_back(position);
    // Drops the oldest position, so the list stays bounded over a long session.
    if (list.size() > kRecordedPositions) list.pop_front();
}

// Starts from the nearest recoverable checkpoint on any option and keeps it if it lies between the
// last race sensor passed and the next one. Otherwise it takes the nearest recoverable checkpoint
// on that stretch of the same option. Where the stretch cannot be determined or has no such
// checkpoint, the first choice stands. _kiCheckpointOptions must not be null; RespawnTask checks
// that.
std::pair<int, int> KiController::RespawnCheckpoint() const {
    const glm::vec3 here = object().transform().position();
    std::pair<int, int> chosen = KIUtils::FindClosestRespawnableCheckpoint(here, *_kiCheckpointOptions);
    const RaceParticipant* own = OwnParticipant();
    const Race* race = own ? own->currentRace : nullptr;
    if (chosen.first < 0 || !race || race->checkpointSensors.size() < 2) return chosen;
    // A car put down past a race sensor it has not driven through would have its lap count
    // restarted: keep it between its last sensor and the next one, on the option it drives.
    const int32_t last = race->LastCheckpointIndex();
    // Before its first official lap the car counts as standing between the last sensor and sensor
    // 0. With last = 3, lap 0 gives 3 and 0; later, progress 1 gives 1 and 2, and progress 3 gives
    // 3 and 0 again.
    const int32_t passed = own->lap_official == 0 ? last : own->checkPointProgress;
    const int32_t next = own->lap_official == 0 || passed == last ? 0 : passed + 1;
    const auto sensorAt = [race](int32_t i) -> const engine::SceneObject* {
        const auto it = race->checkpointSensors.find(i);
        return it == race->checkpointSensors.end() ? nullptr : it->second.get();
    };
    const engine::SceneObject* from = sensorAt(passed);
    const engine::SceneObject* to = sensorAt(next);
    const RouteOption& option = (*_kiCheckpointOptions)[static_cast<size_t>(chosen.first)];
    if (!from || !to || option.empty()) return chosen;
    // Translates a sensor's place into an index on the option. It starts from element 0, which is
    // why an empty option has been ruled out above.
    const auto nearestTo = [&option](const glm::vec3& p) {
        size_t best = 0;
        for (size_t i = 1; i < option.size(); ++i)
            if (glm::distance(option[i].position, p) < glm::distance(option[best].position, p)) best = i;
        return best;
    };
    const size_t begin = nearestTo(from->transform().position());
    const size_t end = nearestTo(to->transform().position());
    // Number of checkpoints from begin up to but not including end, across the wrap. With 20
    // checkpoints, begin 18 and end 3 the span is 5: 18, 19, 0, 1 and 2. Index 1 lies 3 after
    // begin and is allowed; index 5 lies 7 after it and is not. Adding the size first keeps the
    // unsigned subtraction from going below zero.
    const size_t span = (end + option.size() - begin) % option.size();
    const auto allowed = [&](size_t i) { return (i + option.size() - begin) % option.size() < span; };
    // A span of 0 means both sensors fall on the same checkpoint, which leaves no stretch to
    // choose from.
    if (span == 0 || allowed(static_cast<size_t>(chosen.second))) return chosen;
    int best = -1;
    for (size_t k = 0; k < span; ++k) {
        const size_t i = (begin + k) % option.size();
        if (!option[i].possibleRecoverCheckpoint) continue;
        if (best < 0 || glm::distance(option[i].position, here) < glm::distance(option[static_cast<size_t>(best)].position, here))
            best = static_cast<int>(i);
    }
    return best < 0 ? chosen : std::pair{chosen.first, best};
}

// Runs over several steps: it moves the car, waits for it to arrive and only then changes the
// agent's target. Every way out sets _respawnCompleted again, because supervision stays off while
// it is false. The reference c is still used after the wait, so the route list must stay in place
// meanwhile.
engine::Task KiController::RespawnTask() {
    _respawnCompleted = false;
    EnemyControlKi* car = Car();
    const auto [option, index] = _kiCheckpointOptions ? RespawnCheckpoint() : std::pair{-1, -1};
    if (!car || option < 0) {
        _respawnCompleted = true;  // nowhere to put it: it stays where it is
        co_return;
    }
    const KiCheckpoint& c = (*_kiCheckpointOptions)[static_cast<size_t>(option)][static_cast<size_t>(index)];
    // A normal without a horizontal part gives no heading: the car keeps its own.
    const glm::vec3 flat(c.normal.x, 0.0f, c.normal.z);
    const glm::quat rotation = glm::length(flat) > 1e-5f ? engine::math::lookRotation(glm::normalize(flat))
                                                         : car->GetRigidbodyRotation();
    // Set down 1 m above the checkpoint, well within the 5 m that count as arrived.
    car->Respawn(c.position + glm::vec3(0, 1, 0), rotation);
    // Without a deadline, a car that never arrives would leave the task waiting and its
    // supervision switched off for good.
    const double deadline = engine().time().time + kRespawnWait_s;
    co_await engine::waitUntil([this, &c, deadline] {
        return glm::distance(object().transform().position(), c.position) < 5.0f || engine().time().time >= deadline;
    });
    // The wait ends on arrival or on time, so the distance is tested again to tell which. After a
    // timeout the agent keeps its old target.
    if (glm::distance(object().transform().position(), c.position) >= 5.0f) {
        engine::Log::error("Opponent car {} did not arrive at its respawn checkpoint within {} s; supervision goes on",
                           car->internalName, kRespawnWait_s);
        _respawnCompleted = true;
        co_return;
    }
    _mainKi->DecisionsSinceLastCheckpoint = 0;
    // The two indices belong together: the checkpoint number is valid only within this option.
    _mainKi->CurrentOptionIndex = option;
    _mainKi->CurrentTargetCheckpointIndex = index;
    _respawnCompleted = true;
}

void KiController::ThrottleIfToCloseToNextPlayer() {
    _timer += engine::Time::kFixedDeltaTime;
    if (_timer < _interval) return;
    // A new random wait of 0.5 to 1.5 s after each decision spreads the opponents' decisions over
    // different steps.
    _interval = engine().random().range(0.5f, 1.5f);
    _timer = 0.0f;
    const RaceParticipant* own = OwnParticipant();
    // Without a participant the rank counts as 1, so nobody is ahead and the limit is lifted
    // below.
    const int r = own ? own->currentRank : 1;
    const RaceParticipant* ahead = r > 1 ? FindRaceParticipantWithRank(r - 1) : nullptr;
    if (ahead && ahead->vehicle && ahead->ID != 0) {
        const float distance = glm::distance(ahead->vehicle->GetRigidbodyPosition(), object().transform().position());
        const float speed = ahead->vehicle->GetForwardSpeed();
        // A car 20 m ahead at speed 40 caps this one at 36, so the gap can open. At a gap of 30 m
        // or more, or behind a car slower than 30, there is no cap.
        if (distance < 30.0f && speed >= 30.0f) {
            ThrottleKi(0.9f * speed);
            return;
        }
    }
    UnThrottleKi();
}

void KiController::ThrottleKi(float speed) {
    // Never above the car's own top speed: a faster car ahead (boost, catch-up) would otherwise raise it.
    if (EnemyControlKi* car = Car()) car->specsOriginal.maxSpeedForward = std::min(originalMaxSpeedForward, speed);
}

void KiController::UnThrottleKi() {
    // Before the top speed has been captured, restoring it would overwrite the car's tuning with
    // the default.
    if (EnemyControlKi* car = Car(); car && originalTaken_) car->specsOriginal.maxSpeedForward = originalMaxSpeedForward;
}

void KiController::OnLapFinished(int /*lap*/) {
    if (!_createStatistics || !_kiLapStatistics) return;
    // The order matters: the lap is closed, then written, then replaced by an empty record so the
    // next lap counts from zero. The result of the write is not needed, since the writer logs
    // failures itself.
    _kiLapStatistics->LapFinished();
    KIStatisticsWriter::Instance().AddLapEntry(*_kiLapStatistics);
    _kiLapStatistics.emplace(_currentMap, _currentDirection, _startOption, _vehicle);
}

RaceParticipant* KiController::FindRaceParticipantWithRank(int rank) const {
    const RaceParticipant* own = OwnParticipant();
    if (!own || !own->currentRace) return nullptr;
    // The car itself is skipped, so if two cars share a rank for a moment the other one is
    // returned.
    for (const auto& p : own->currentRace->Participants())
        if (p.get() != own && p->currentRank == rank) return p.get();
    return nullptr;
}

RaceParticipant* KiController::GetNextPlayer(int ownRank) const {
    // Rank 1 has nobody ahead. GetDistanceToNextPlayer rules that out before it calls, so the
    // exception concerns other callers.
    if (ownRank <= 1) throw std::invalid_argument("The rank you requested is not valid");
    return FindRaceParticipantWithRank(ownRank - 1);
}

float KiController::GetDistanceToNextPlayer() const {
    const RaceParticipant* own = OwnParticipant();
    // Infinity stands for nobody ahead, so a test for a distance below some limit simply fails.
    if (!own || own->currentRank <= 1) return std::numeric_limits<float>::infinity();
    const RaceParticipant* ahead = GetNextPlayer(own->currentRank);
    if (!ahead || !ahead->vehicle) return std::numeric_limits<float>::infinity();
    return glm::distance(ahead->vehicle->GetRigidbodyPosition(), object().transform().position());
}
