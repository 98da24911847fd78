// The model of one race in a race scene: its participants keyed by ID, laps, start time, the
// checkpoint sensors, the ideal lines per route option, the rockets in flight and the progresses
// of the last refresh. The variants below differ only in how they are made.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/AvailableMaps.h"
#include "core/BezierCurve.h"
#include "core/GameParticipant.h"
#include "core/RaceDirection.h"
#include "core/RaceParticipant.h"
#include "core/RaceProgress.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "vehicles/ItemType.h"

class RaceControllerHooks;
class RaceRocket;

class KI_Checkpoint;
class Test_KI;

class Race {
public:
    using Direction = RaceDirection;

    virtual ~Race();
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // Participants, in insertion order. A participant whose ID is already in the table is
    // dropped (false): the first one with an ID stays.
    bool AddParticipant(std::unique_ptr<RaceParticipant> participant);
    const std::vector<std::unique_ptr<RaceParticipant>>& Participants() const { return participants; }

    RaceParticipant* FindPlayer() const;
    std::vector<RaceParticipant*> FindAllEnemies() const;
    std::vector<RaceParticipant*> FindAllOpponentsTo(const RaceParticipant& participant) const;
    // The other phone's player when exactly one participant has that purpose.
    RaceParticipant* FindHumanMultiplayerEnemy() const;
    RaceParticipant* GetParticipantForID(int32_t ID) const;
    int64_t CalculateRaceTime() const;  // ms

    // A rocket ID already present keeps its first rocket.
    void AddRocket(RaceRocket* rocket);
    RaceRocket* GetRocket(const std::string& ID) const;
    void RemoveRocket(const std::string& ID);

    void SetupCheckpointSensors(std::map<int32_t, engine::ObjectRef> sensors);
    // Throws std::logic_error without sensors or when sensor 0 is gone.
    glm::vec3 GetPositionOfFirstCheckpoint() const;
    // Tells the game flow (once per race) that the local player finished.
    void TellGameFlowControllerThatPlayerFinished();

    // Sensor rules, called from the checkpoint sensors' trigger events.
    void RaceParticipantInCheckpoint(RaceParticipant& raceParticipant, int32_t checkpointIndex);
    void ParticipantInFinish(RaceParticipant& raceParticipant);
    void RaceParticipantInBoostItem(RaceParticipant* participant, ItemType itemType, bool& gotPickedUp,
                                    bool& gotAddedToInventory);
    // Where to respawn the car: the ideal line's point and heading nearest its last grounded
    // position; both empty without a line for its option or without a car.
    std::pair<std::optional<glm::vec3>, std::optional<glm::quat>> GetTransformOfLastKnownRaceProgress(
        const RaceParticipant& participant) const;

    // Route checkpoints of the rule-based test driver (RaceKICheckpoints.cpp): by index, then by
    // route option. Lookups of a missing option or without checkpoints give null.
    using KICheckpointTable = std::map<int32_t, std::vector<engine::ComponentRef<KI_Checkpoint>>>;
    void SetupKICheckpointSensors(KICheckpointTable sensors) { checkpointKISensors = std::move(sensors); }
    KI_Checkpoint* GetNextCheckpoint(int32_t currentProgress, int32_t option) const;
    KI_Checkpoint* GetPrevCheckpoint(int32_t currentProgress, int32_t option) const;
    bool DoIHaveKICheckpointOptionCurrrently(int32_t currentProgress) const;
    void KIVehicleInKICheckpoint(Test_KI& vehicle, int32_t foundCheckpoint);
    KICheckpointTable checkpointKISensors;

    void RefreshRaceProgressAllParticipants();
    void EvaluateRanking();
    RaceParticipant* FindClosestOpponentTo(const RaceParticipant& participant, bool preferOpponentInFront) const;

    // The debug finish button's routine; the caller starts it as a frame task of its component.
    engine::Task DEBUG_MakeEveryoneFinishNow();

    // Exploration races count no checkpoints and have no wrong-way test.
    bool IsExplorationRace() const;
    int32_t LastCheckpointIndex() const;

    std::map<std::string, RaceRocket*> rockets;  // not owned
    RaceControllerHooks* raceController = nullptr;
    std::map<int32_t, engine::ObjectRef> checkpointSensors;  // index 0 is the start/finish line
    std::map<int32_t, std::unique_ptr<BezierCurve>> bezierCurves;  // by route option
    int32_t laps = 0;
    bool isPlayerFinished = false;
    int64_t startTime = 0;  // Clock::Now ms, shifted by pauses
    bool catchingUpEnabled = false;
    Direction direction = Direction::NORMAL;
    AvailableMaps mapName = AvailableMaps::NOT_SELECTED;
    std::vector<RaceProgress> currentRaceProgresses;  // leader first after ranking

    // Factory steps. One participant per game participant, in list order.
    void AddParticipantsFrom(const std::vector<GameParticipant>& gameParticipants);
    // Options 0 and 1 of the track's ideal line in the race's direction; nothing for NOT_SELECTED.
    // Throws IdealLineError naming the file when one is missing or malformed.
    void LoadIdealLines(bool draw);

protected:
    Race() = default;

private:
    std::vector<std::unique_ptr<RaceParticipant>> participants;
    bool gameFlowToldOfPlayerFinish = false;
};
