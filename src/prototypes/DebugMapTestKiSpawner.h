// Lets race opponents drive the routes while they are edited: one opponent at a time on the route
// editor's own lists, up to `numberOfAgents` alive, each removed at the first tick after its agent
// has counted one lap. Marker edits therefore reach the running opponents at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "opponents/RouteOptions.h"

class CheckpointEditor;
class KiController;
class MainKiInference;

class DebugMapTestKiSpawner : public engine::Component {
public:
    std::string checkpointMarkerTemplate;  // not used by the spawner
    int32_t indexOfStartCheckpoint = 0;
    int32_t optionIndexOfStartCheckpoint = 0;
    bool randomOption = false;
    bool startAtStartCheckpoint = true;
    int32_t numberOfAgents = 5;
    float timeBetweenSpawns = 5.0f;  // seconds of game time
    engine::ComponentRef<CheckpointEditor> _checkpointEditor;
    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    SharedRouteOptions checkpoints;  // the editor's lists, the same objects
    std::vector<engine::ComponentRef<KiController>> allKiController;

    int32_t Spawned() const { return spawned_; }
    int32_t Removed() const { return removed_; }

    void onStart() override;
    void onFrame() override;

protected:
    // One tick of the routine: spawn when fewer than `numberOfAgents` are alive, then remove those
    // whose lap is done. Split out so a test can drive it with stand-in opponents.
    void Tick();
    virtual size_t Alive() const;
    virtual void SpawnOne();
    // The lap the agent of opponent i has counted; -1 when it is gone.
    virtual int32_t LapOf(size_t i) const;
    virtual void RemoveAt(size_t i);

    int32_t spawned_ = 0;
    int32_t removed_ = 0;

private:
    engine::Task SpawnRoutine();
    std::vector<engine::ComponentRef<MainKiInference>> agents_;
};
