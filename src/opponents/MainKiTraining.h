// The training agent: the race agent's observations, cadence and tuning, but it follows one route
// option per episode, is paid for every checkpoint it crosses close to the checkpoint's point and
// fast, and ends its episode at the goal, when it dawdles or when it strays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/FrameTask.h"
#include "opponents/MainKi.h"

class MainKiTraining : public MainKi {
public:
    // Why an episode ended; the first reason found in a decision is the one recorded.
    enum class EpisodeEnd { None, Goal, MaxDecisions, FellOfMap, FailedStart, TooLong, TooSlow };

    // The car's start is given up after this much game time of not reaching its checkpoint.
    static constexpr double kStartWait_s = 3.0;
    static constexpr float kStartReach = 5.0f;    // metres (3D) from the start checkpoint
    static constexpr float kStrayDistance = 50.0f;  // metres (3D) from the target
    // The race supervisor's respawn watches (KiController), for RewardRule::supervisorEnds.
    static constexpr double kSupervisorTargetWait_s = 7.0;
    static constexpr double kSupervisorSlowWait_s = 6.0;
    static constexpr float kSupervisorMinSpeed = 5.0f;  // m/s, forward

    // How crossings are paid. The default is the game's rule; the trainer may choose the other
    // documented rule (see tools/train), which pays the speed part at every crossing.
    struct RewardRule {
        float speedPartBeyond_m = 5.0f;  // the speed part is paid only beyond this distance from the point
        float earlyEndPenalty = 0.0f;    // taken (times rewardMultiplier) when the episode ends by dawdling or straying
        int32_t goalCrossings = 0;       // crossings that reach the goal; 0 is the option's size - 1
        // Also end (with the penalty) where a race's supervisor would respawn the car: its target
        // unchanged for more than 7 s, or below 5 m/s for more than 6 s after it was once faster.
        bool supervisorEnds = false;
        // Pay nothing per crossing; the episode's whole pay comes at its end, in goal crossings per
        // second: rewardMultiplier x goal / (seconds driven + missed crossings x earlyEndPenalty), so
        // the penalty is in seconds per crossing. With paidWithin_m above 0 a crossing farther than
        // that from the checkpoint's point counts as missed: a car that far out may pass beside the
        // race's sensors.
        bool paidPerSecond = false;
        float paidWithin_m = 0.0f;
    };

    using MainKi::MainKi;

    void Init(SharedRouteOptions routeOptions) { Checkpoints = std::move(routeOptions); }
    void SetRewardRule(const RewardRule& rule) { rule_ = rule; }
    const RewardRule& GetRewardRule() const { return rule_; }

    // Reward helpers.
    static float CalculatedDistanceInXZPlane(const glm::vec3& a, const glm::vec3& b);
    static float CalculateDistanceReward(float distance);
    // (forward speed / (top speed - differenceMaxToTargetSpeed)) squared; the divisor is at least
    // 1 m/s and a reversing car counts as standing, so neither a slow car nor reversing pays.
    float CalculateSpeedReward() const;
    static float MixDistanceAndSpeedReward(float distanceReward, float speedReward, float proportion);

    // Draws the option and a recoverable start checkpoint of it from the engine's generator; false
    // (and an error naming `trackName`) when no option holds one.
    bool RandomlyAssignStartCheckpoint();
    void UpdateValuesForStatistics(float forwardSpeed);
    void AssignRewardForReachingCheckpoint();
    void UpdateTrainingStatisticsAtEndOfEpisode(bool finishedLap, bool fellOfMap, bool maxDecisionsPerReached);

    // One decision's work at a given position (the action callback without the actions).
    void ProcessDecision(const glm::vec3& position);
    // The crossings that end the current option's episode at its goal.
    int32_t GoalCrossings() const;
    // Game time between two decisions.
    double DecisionSeconds() const;

    void onActionReceived(const engine::ActionBuffers& actions) override;
    void heuristic(engine::ActionBuffers& actionsOut) override { KeyHeuristic(actionsOut); }
    void onEpisodeBegin() override;

    // Labels the start error ("no recoverable checkpoint on <trackName>").
    std::string trackName = "this track";

    float AverageVelocity() const { return _averageVelocity; }
    int32_t NumberOfVelocityMeasurements() const { return _numberOfVelocityMeasurements; }
    float DistanceWhenReachingCheckpoint() const { return _distanceWhenReachingCheckpoint; }
    int32_t CheckpointsOnAsphalt() const { return _checkpointsOnAsphalt; }
    EpisodeEnd LastEpisodeEnd() const { return lastEnd_; }
    int32_t LastEpisodeCrossings() const { return lastCrossings_; }
    int32_t CompletedTrainingEpisodes() const { return episodesEnded_; }
    bool StartFailed() const { return startFailed_; }

private:
    engine::Task BeginEpisode();
    void EndEpisode(EpisodeEnd reason);

    float _averageVelocity = 0.0f;
    int32_t _numberOfVelocityMeasurements = 0;
    float _distanceWhenReachingCheckpoint = 0.0f;
    int32_t _checkpointsOnAsphalt = 0;

    RewardRule rule_{};
    EpisodeEnd lastEnd_ = EpisodeEnd::None;
    int32_t lastCrossings_ = 0;
    bool endedThisEpisode_ = false;
    bool startFailed_ = false;
    int32_t episodesEnded_ = 0;
    int32_t closeCrossings_ = 0;  // within paidWithin_m, for paidPerSecond
    // The supervisor's watches, in decisions.
    int32_t slowDecisions_ = 0;
    bool wasFastOnce_ = false;
};
