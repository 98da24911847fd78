/*
 * Runs training episodes: it places the car at a randomly drawn recoverable checkpoint, pays it
 * for progress and decides when the episode is over. onEpisodeBegin clears the end flags and
 * starts BeginEpisode, which lets actions through only once the car has arrived at its start. From
 * then on ProcessDecision handles each decision: it tests the target's line, moves the target and
 * checks the end conditions. EndEpisode pays what is due at the end, records the statistics and
 * closes the episode. The reward rule chooses between pay at each crossing and one payment at the
 * end.
 */
#include "opponents/MainKiTraining.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/ml/StatsRecorder.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"

// Height is left out: a point 3 m away along x, 4 m along z and 2 m higher counts as 5 m away.
float MainKiTraining::CalculatedDistanceInXZPlane(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Falls by 0.15 per metre from 1 at the point itself: 4 m gives 0.4, about 6.7 m gives 0, and from
// about 13.3 m on it stays at -1.
float MainKiTraining::CalculateDistanceReward(float distance) { return std::max(-1.0f, 1.0f - 0.15f * std::abs(distance)); }

float MainKiTraining::CalculateSpeedReward() const {
    if (!enemyControlKi) return 0.0f;
    // A top speed at or below the difference would divide by zero or reward slow cars more.
    const float divisor = std::max(1.0f, enemyControlKi->specsOriginal.maxSpeedForward -
                                             static_cast<float>(Specs.differenceMaxToTargetSpeed));
    const float speed = std::max(0.0f, enemyControlKi->GetLocal_Velocity().z);
    // With a top speed of 45 m/s and a difference of 15 the divisor is 30, so 15 m/s gives 0.25
    // and 30 m/s gives 1. There is no upper cap: 45 m/s gives 2.25.
    const float ratio = speed / divisor;
    return ratio * ratio;
}

// A proportion of 1 keeps only the distance part and 0 only the speed part; values outside that
// range are not clamped.
float MainKiTraining::MixDistanceAndSpeedReward(float distanceReward, float speedReward, float proportion) {
    return distanceReward * proportion + (1.0f - proportion) * speedReward;
}

bool MainKiTraining::RandomlyAssignStartCheckpoint() {
    // Draw only among what can start an episode: options with a recoverable checkpoint, then one of those.
    std::vector<int32_t> options;
    if (Checkpoints)
        for (size_t o = 0; o < Checkpoints->size(); ++o)
            if (std::any_of((*Checkpoints)[o].begin(), (*Checkpoints)[o].end(),
                            [](const KiCheckpoint& c) { return c.possibleRecoverCheckpoint; }))
                options.push_back(static_cast<int32_t>(o));
    if (options.empty()) {
        engine::Log::error("Training agent: no route option of {} holds a recoverable checkpoint; no episode starts",
                           trackName);
        return false;
    }
    engine::Random& random = engine().random();
    // The draw picks a position in the filtered list, not an option number: if only options 0 and
    // 2 are usable, a draw of 1 selects option 2.
    CurrentOptionIndex = options[static_cast<size_t>(random.range(0, static_cast<int>(options.size())))];
    const RouteOption& option = (*Checkpoints)[static_cast<size_t>(CurrentOptionIndex)];
    std::vector<int32_t> starts;
    for (size_t i = 0; i < option.size(); ++i)
        if (option[i].possibleRecoverCheckpoint) starts.push_back(static_cast<int32_t>(i));
    // The list cannot be empty here, since the drawn option passed the same test above.
    CurrentTargetCheckpointIndex = starts[static_cast<size_t>(random.range(0, static_cast<int>(starts.size())))];
    return true;
}

// Called once per decision, so _checkpointsOnAsphalt counts decisions that find the car on
// asphalt, not checkpoints.
void MainKiTraining::UpdateValuesForStatistics(float forwardSpeed) {
    if (enemyControlKi &&
        enemyControlKi->physicsState.currentDrivingSurface == VehicleCollisionTools::DrivingSurface::Asphalt)
        ++_checkpointsOnAsphalt;
    const auto n = static_cast<float>(_numberOfVelocityMeasurements);
    // A running mean that needs no stored samples: a mean of 10 over 3 measurements followed by 14
    // becomes (30 + 14) / 4 = 11. The speed is signed, so reversing lowers it.
    _averageVelocity = (_averageVelocity * n + forwardSpeed) / (n + 1.0f);
    ++_numberOfVelocityMeasurements;
}

void MainKiTraining::AssignRewardForReachingCheckpoint() {
    const KiCheckpoint* target = GetCurrentCheckpoint();
    const RouteOption* option = CurrentOption();
    if (!target || !option) return;
    const float d = CalculatedDistanceInXZPlane(AgentPosition(), target->position);
    // Summed under both pay rules, because the end statistics divide it by the number of
    // crossings.
    _distanceWhenReachingCheckpoint += d;
    if (rule_.paidPerSecond) {  // paid at the episode's end
        // A paidWithin_m of 0 switches the limit off, and then each crossing counts as close.
        if (rule_.paidWithin_m <= 0.0f || d <= rule_.paidWithin_m) ++closeCrossings_;
        return;
    }
    const float s = d > rule_.speedPartBeyond_m ? 0.6f * CalculateSpeedReward() : 0.0f;
    // An option of one checkpoint has no crossings to share the reward among.
    const float share = static_cast<float>(std::max<size_t>(1, option->size() - 1));
    // With a multiplier of 2 and 21 checkpoints, a crossing 2 m from the point has a distance
    // reward of 0.7 and, under the default rule, no speed part. It pays 2 * 0.4 * 0.7 / 20 =
    // 0.028.
    addReward(Specs.rewardMultiplier * (0.4f * CalculateDistanceReward(d) + s) / share);
}

void MainKiTraining::UpdateTrainingStatisticsAtEndOfEpisode(bool finishedLap, bool fellOfMap, bool maxDecisionsPerReached) {
    const auto r = static_cast<float>(NumberOfCheckpointsReached);
    const auto c = static_cast<float>(DecisionCounter);
    engine::StatsRecorder& stats = statsRecorder();
    stats.add("Custom/decisionCounter", c);
    stats.add("Custom/AverageVelocity", _averageVelocity);
    stats.add("Custom/numberOfCheckpoint", r);
    stats.add("Custom/AverageDistanceOfCheckpoint", r == 0.0f ? 0.0f : _distanceWhenReachingCheckpoint / r);
    // An episode ended at its first decision has taken none yet.
    const float onAsphalt = c == 0.0f ? 0.0f : static_cast<float>(_checkpointsOnAsphalt) / c;
    stats.add("Custom/PercentageOnAsphalt", onAsphalt);
    stats.add("Custom/DecisionStepsPerCheckpoint", r == 0.0f ? 0.0f : c / r);
    stats.add("Custom/finishedLap", finishedLap ? 1.0 : 0.0);
    stats.add("Custom/fellOfMap", fellOfMap ? 1.0 : 0.0);
    stats.add("Custom/maxDecisionsPerReached", maxDecisionsPerReached ? 1.0 : 0.0);
    if (Specs.endEpisodeLogOn)
        engine::Log::info(
            "Ending Episode.\n Reward: {}\n number of checkpoints: {}\n Average Velocity: {}\n Average Distance of "
            "Checkpoint: {}\n PercentageOnAsphalt: {}\n DecisionStepsPerCheckpoint: {}",
            cumulativeReward(), r, _averageVelocity, r == 0.0f ? 0.0f : _distanceWhenReachingCheckpoint / r, onAsphalt,
            r == 0.0f ? 0.0f : c / r);
}

void MainKiTraining::EndEpisode(EpisodeEnd reason) {
    // Several end tests may hold in one decision; the episode ends once, for the first.
    if (endedThisEpisode_) return;
    endedThisEpisode_ = true;
    lastEnd_ = reason;
    lastCrossings_ = NumberOfCheckpointsReached;
    ++episodesEnded_;
    const bool early = reason == EpisodeEnd::MaxDecisions || reason == EpisodeEnd::FellOfMap ||
                       reason == EpisodeEnd::TooLong || reason == EpisodeEnd::TooSlow;
    if (rule_.paidPerSecond) {
        // A failed start gets no pay, and it is not among the early ends either, so it costs no
        // penalty under the other rule.
        if (reason != EpisodeEnd::FailedStart && reason != EpisodeEnd::None) {
            // The decision that ends the episode counts, so the time is never zero.
            const double driven_s = (DecisionCounter + 1) * DecisionSeconds();
            const int32_t goal = std::max(1, GoalCrossings());
            const int32_t missed = std::max(0, goal - closeCrossings_);
            // With a multiplier of 2, a goal of 20 crossings, 18 of them close, 40 s driven and a
            // penalty of 5 s, this pays 2 * 20 / (40 + 2 * 5) = 0.8. Driving faster and missing
            // fewer crossings both raise it.
            addReward(static_cast<float>(Specs.rewardMultiplier * goal / (driven_s + missed * static_cast<double>(rule_.earlyEndPenalty))));
        }
    } else if (early && rule_.earlyEndPenalty != 0.0f) {
        addReward(-Specs.rewardMultiplier * rule_.earlyEndPenalty);
    }
    switch (reason) {
        case EpisodeEnd::Goal: UpdateTrainingStatisticsAtEndOfEpisode(true, false, false); break;
        case EpisodeEnd::MaxDecisions:
        case EpisodeEnd::TooLong:
        // The two supervisor ends are reported under the same statistic as MaxDecisions; only
        // lastEnd_ tells the three apart.
        case EpisodeEnd::TooSlow: UpdateTrainingStatisticsAtEndOfEpisode(false, false, true); break;
        case EpisodeEnd::FellOfMap: UpdateTrainingStatisticsAtEndOfEpisode(false, true, false); break;
        case EpisodeEnd::FailedStart:
        case EpisodeEnd::None: break;
    }
    endEpisode();
}

int32_t MainKiTraining::GoalCrossings() const {
    const RouteOption* option = CurrentOption();
    if (!option) return 0;
    const auto size = static_cast<int32_t>(option->size());
    // With 20 checkpoints a goalCrossings of 5 gives 5, while 50 is cut to 19. An option of one
    // checkpoint gives 0, so its first crossing already reaches the goal.
    return rule_.goalCrossings > 0 ? std::min(rule_.goalCrossings, size - 1) : size - 1;
}

double MainKiTraining::DecisionSeconds() const {
    return Specs.numberOfFixedUpdatesBetweenDecisions * static_cast<double>(engine::Time::kFixedDeltaTime);
}

void MainKiTraining::ProcessDecision(const glm::vec3& position) {
    const float forwardSpeed = enemyControlKi ? enemyControlKi->GetLocal_Velocity().z : 0.0f;
    if (enemyControlKi) UpdateValuesForStatistics(forwardSpeed);
    const KiCheckpoint* target = GetCurrentCheckpoint();
    const RouteOption* option = CurrentOption();
    if (!target || !option) return;
    if (target->HasCrossedLine(position)) {
        // Must run before the index moves on, because it measures the distance to the checkpoint
        // that is still the target.
        AssignRewardForReachingCheckpoint();
        const auto size = static_cast<int32_t>(option->size());
        CurrentTargetCheckpointIndex = CurrentTargetCheckpointIndex + 1 == size ? 0 : CurrentTargetCheckpointIndex + 1;
        ++NumberOfCheckpointsReached;
        DecisionsSinceLastCheckpoint = 0;
        if (NumberOfCheckpointsReached >= GoalCrossings()) {
            if (Specs.endEpisodeLogOn) engine::Log::info("Finished Episode by reaching Goal");
            EndEpisode(EpisodeEnd::Goal);
        }
    }
    // The counter is tested before its increase: the 100th decision without a crossing ends it.
    if (DecisionsSinceLastCheckpoint >= Specs.maxDecisionBetweenCheckpoints) {
        if (Specs.endEpisodeLogOn)
            engine::Log::info("Episode Ended because didn't reach checkpoint within{} decision steps",
                              Specs.maxDecisionBetweenCheckpoints);
        EndEpisode(EpisodeEnd::MaxDecisions);
    }
    // The target is fetched again because a crossing may just have moved it. The distance includes
    // height, so a car that drops far enough ends here as well as one that drives away.
    if (const KiCheckpoint* next = GetCurrentCheckpoint(); next && glm::distance(position, next->position) > kStrayDistance)
        EndEpisode(EpisodeEnd::FellOfMap);
    if (rule_.supervisorEnds) {
        // In whole decisions (0.1 s each), so 7 s is 70 decisions exactly and the 71st ends it.
        const double decision_s = DecisionSeconds();
        // Rounding to the nearest whole number keeps a quotient that lands just under 70 from
        // being cut to 69.
        const auto decisions = [decision_s](double seconds) { return static_cast<int32_t>(std::lround(seconds / decision_s)); };
        if (DecisionsSinceLastCheckpoint > decisions(kSupervisorTargetWait_s)) EndEpisode(EpisodeEnd::TooLong);
        if (forwardSpeed > kSupervisorMinSpeed) {
            wasFastOnce_ = true;
            slowDecisions_ = 0;
        } else if (wasFastOnce_ && ++slowDecisions_ > decisions(kSupervisorSlowWait_s)) {
            EndEpisode(EpisodeEnd::TooSlow);
        }
    }
    // Raised last, so the tests above see the counts without the current decision.
    ++DecisionCounter;
    ++DecisionsSinceLastCheckpoint;
}

void MainKiTraining::onActionReceived(const engine::ActionBuffers& actions) {
    // Decisions that arrive while the car is still being placed are neither applied, counted nor
    // paid.
    if (!_episodeBeginCompleted) return;
    TakeActions(actions);
    ProcessDecision(AgentPosition());
}

void MainKiTraining::onEpisodeBegin() {
    MainKi::onEpisodeBegin();
    endedThisEpisode_ = false;
    startFailed_ = false;
    closeCrossings_ = 0;
    slowDecisions_ = 0;
    wasFastOnce_ = false;
    startTask(BeginEpisode());
}

engine::Task MainKiTraining::BeginEpisode() {
    // The car must also be built through (its body exists only after its set-up) before it can be placed.
    co_await engine::waitUntil(
        [this] { return enemyControlKi != nullptr && Checkpoints != nullptr && enemyControlKi->IsSetUp(); });
    // Cleared before _episodeBeginCompleted is set, so the first decision let through already
    // measures into fresh totals.
    _averageVelocity = 0.0f;
    _numberOfVelocityMeasurements = 0;
    _distanceWhenReachingCheckpoint = 0.0f;
    _checkpointsOnAsphalt = 0;
    if (!RandomlyAssignStartCheckpoint()) {
        startFailed_ = true;
        // Written directly because EndEpisode is not called on this path: episodesEnded_ does not
        // count the attempt and no statistics are recorded.
        lastEnd_ = EpisodeEnd::FailedStart;
        co_return;  // nothing to start from: the agent stays idle
    }
    const KiCheckpoint& start = *GetCurrentCheckpoint();
    glm::vec3 look = start.normal;
    // Flattening the normal keeps the car level on a sloped checkpoint. A normal that points
    // straight up or down leaves no direction to face, so the car then keeps its present rotation.
    look.y = 0.0f;
    const glm::quat heading = glm::length(look) > 1e-5f ? engine::math::lookRotation(look, glm::vec3(0, 1, 0))
                                                        : enemyControlKi->rigidbody->rotation();
    // The lift of 1 m stays well inside kStartReach, so it does not by itself keep the car from
    // counting as arrived.
    enemyControlKi->Respawn(start.position + glm::vec3(0, 1, 0), heading);
    enemyControlKi->MoveAgentObjects();
    // The car may never arrive (a start inside a wall, a car that falls); give it a bounded time.
    const double deadline = engine().time().time + kStartWait_s;
    // The distance is tested before any wait, so a car already in reach starts without losing a
    // frame, and one that arrives just as the time runs out still counts as arrived.
    while (glm::distance(AgentPosition(), start.position) >= kStartReach) {
        if (engine().time().time >= deadline) {
            engine::Log::warning("Training agent: the car did not reach its start checkpoint {} within {} s; the "
                                 "episode ends unrewarded",
                                 CurrentTargetCheckpointIndex, kStartWait_s);
            startFailed_ = true;
            EndEpisode(EpisodeEnd::FailedStart);
            co_return;
        }
        co_await engine::nextFrame();
    }
    _episodeBeginCompleted = true;
}
