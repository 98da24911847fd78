// The opponent's supervisor, on its KI system object (so its position is the car's): in every
// physics step of the race it puts a stuck opponent back at the nearest recoverable checkpoint
// (target unchanged for over 7 s, slower than 5 m/s for over 6 s once it was faster, or over 100 m
// from its target), caps its top speed just below a fast computer car close ahead, and feeds its
// lap statistics when they are switched on.
#pragma once

#include <cstdint>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include <glm/vec3.hpp>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "opponents/KiLapStatistics.h"
#include "opponents/RespawnReason.h"
#include "opponents/RouteOptions.h"
#include "vehicles/AvailableVehicles.h"

class EnemyControlKi;
class MainKiInference;
class RaceParticipant;

class KiController : public engine::Component {
public:
    static constexpr const char* kTypeName = "KiController";
    static constexpr float MaxTimeToReachNextCheckpoint = 7.0f;  // seconds
    static constexpr float kMaxDistanceToTarget = 100.0f;        // metres
    static constexpr double kRespawnWait_s = 2.0;                // game time the respawned car may take to arrive
    static constexpr size_t kRecordedPositions = 256;            // per reason and world, for the debug view

    // Lap statistics are written only where the game switches them on (the desktop game does;
    // tests and training leave them off).
    static void SetStatisticsEnabled(bool enabled);
    static bool StatisticsEnabled();

    MainKiInference* MainKi() const { return _mainKi; }
    void SetMainKi(MainKiInference* agent) { _mainKi = agent; }
    const SharedRouteOptions& KiCheckpointOptions() const { return _kiCheckpointOptions; }
    void SetKiCheckpointOptions(SharedRouteOptions options) { _kiCheckpointOptions = std::move(options); }

    void Init(AvailableMaps map, RaceDirection direction, int option, AvailableVehicles vehicle);
    void OnLapFinished(int lap);
    int32_t GetCurrentNumberOfLaps() const;
    void DestroyKi();
    void ResetTimers();
    // +infinity while this car leads (or has no car ranked ahead).
    float GetDistanceToNextPlayer() const;
    // Throws std::invalid_argument "The rank you requested is not valid" for rank 1.
    RaceParticipant* GetNextPlayer(int ownRank) const;
    RaceParticipant* FindRaceParticipantWithRank(int rank) const;

    bool TookTooLongToReachNextCheckpoint();
    bool SpeedIsTooLow();
    bool IsTooFarAwayFromCheckpointOrFellDownMap();
    bool CheckOnKis();
    void ThrottleIfToCloseToNextPlayer();
    void ThrottleKi(float speed);
    void UnThrottleKi();

    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;

    bool RespawnCompleted() const { return _respawnCompleted; }
    float OriginalMaxSpeedForward() const { return originalMaxSpeedForward; }
    const KiLapStatistics* LapStatistics() const { return _kiLapStatistics ? &*_kiLapStatistics : nullptr; }
    // Respawn positions of this world by reason (bounded).
    static const std::deque<glm::vec3>& RecordedPositions(RespawnReason reason);

    // Respawns of this supervisor by reason, counted whether statistics are on or not (time trials read them).
    int32_t RespawnCount(RespawnReason reason) const { return _respawnCounts[static_cast<size_t>(reason)]; }

    bool enableAutoDistanceKeeping = true;

private:
    EnemyControlKi* Car() const;
    RaceParticipant* OwnParticipant() const;
    void RecordRespawn(RespawnReason reason);
    // The nearest recoverable checkpoint, kept between the car's last race sensor and its next one.
    std::pair<int, int> RespawnCheckpoint() const;
    engine::Task RespawnTask();

    MainKiInference* _mainKi = nullptr;
    SharedRouteOptions _kiCheckpointOptions;
    std::optional<KiLapStatistics> _kiLapStatistics;
    bool _createStatistics = false;
    std::array<int32_t, 3> _respawnCounts{};
    AvailableMaps _currentMap = AvailableMaps::NOT_SELECTED;
    RaceDirection _currentDirection = RaceDirection::NORMAL;
    int32_t _startOption = 0;
    AvailableVehicles _vehicle = AvailableVehicles::CompactRallyCar;
    float _totalTimeBelowMinSpeed = 0.0f;
    float _maxTimeBelowMinSpeed = 6.0f;
    float _minSpeed = 5.0f;
    bool _wasOverMinSpeedOnce = false;
    float _totalTimeSinceReachingCurrentCheckpoint = 0.0f;
    const KiCheckpoint* _lastCheckpoint = nullptr;
    bool _respawnCompleted = true;
    float originalMaxSpeedForward = 0.0f;
    bool originalTaken_ = false;
    float _interval = 1.0f;
    float _timer = 0.0f;
    int32_t lastLapSeen_ = 0;
    int32_t stepsBelowMinSpeed_ = 0;
    int32_t stepsOnTarget_ = 0;
};
