/*
 * Keeps a changing set of computer-driven cars on the route lists held by the route editor. The
 * task started in onStart waits until the editor has loaded, then ticks at a set interval; a tick
 * may add one opponent and then takes out those that have finished. allKiController and agents_
 * are parallel lists in which index i means the same opponent, so they must grow and shrink
 * together. The virtual steps let a subclass replace the opponents while the tick logic stays.
 */
#include "prototypes/DebugMapTestKiSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/ml/PolicyModel.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/KiController.h"
#include "opponents/MainKiInference.h"
#include "prototypes/CheckpointEditor.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleSpawner.h"

void DebugMapTestKiSpawner::onStart() { startTask(SpawnRoutine()); }

void DebugMapTestKiSpawner::onFrame() {
    // Taken again every frame, so a list object that the editor has swapped for another is the one
    // the next spawn uses; without an editor the last one stays.
    if (CheckpointEditor* editor = _checkpointEditor.get()) checkpoints = editor->_checkpoints;
}

engine::Task DebugMapTestKiSpawner::SpawnRoutine() {
    co_await engine::waitUntil([this] {
        CheckpointEditor* editor = _checkpointEditor.get();
        return editor != nullptr && editor->HasLoaded();
    });
    checkpoints = _checkpointEditor.get()->_checkpoints;
    // An empty load ends the routine for good: route options added later start no spawning.
    if (checkpoints == nullptr || checkpoints->empty()) {
        engine::Log::error("DebugMapTestKiSpawner: the route editor holds no route option of {}; nobody is spawned",
                           enumName(map));
        co_return;
    }
    engine().time().timeScale = 1.0f;
    for (;;) {
        // The tick comes before the wait, so the first opponent has no delay; with 5 agents and 5
        // s the fifth follows about 20 s later if no spawn fails and nobody finishes.
        Tick();
        co_await engine::waitSeconds(timeBetweenSpawns);
    }
}

void DebugMapTestKiSpawner::Tick() {
    // The floor at 0 is needed because a negative count cast to size_t would become a huge limit.
    if (Alive() < static_cast<size_t>(std::max(numberOfAgents, 0))) SpawnOne();
    // Runs from the last index down, since RemoveAt shifts the later entries forward and an upward
    // loop would skip one.
    for (size_t i = Alive(); i-- > 0;)
        if (LapOf(i) == 1) RemoveAt(i);
}

size_t DebugMapTestKiSpawner::Alive() const { return allKiController.size(); }

int32_t DebugMapTestKiSpawner::LapOf(size_t i) const {
    const MainKiInference* agent = i < agents_.size() ? agents_[i].get() : nullptr;
    return agent ? agent->CurrentLapBasedOnCheckpointIterations() : -1;
}

void DebugMapTestKiSpawner::RemoveAt(size_t i) {
    if (KiController* supervisor = allKiController[i].get()) supervisor->DestroyKi();
    allKiController.erase(allKiController.begin() + static_cast<long>(i));
    agents_.erase(agents_.begin() + static_cast<long>(i));
    ++removed_;
    engine::Log::info("DebugMapTestKiSpawner: an opponent finished its lap and was removed at {:.1f} s ({} so far)",
                      engine().time().fixedTime, removed_);
}

void DebugMapTestKiSpawner::SpawnOne() {
    if (checkpoints == nullptr || checkpoints->empty()) return;
    const int count = static_cast<int>(checkpoints->size());
    const int o = randomOption ? engine().random().range(0, count) : optionIndexOfStartCheckpoint;
    if (o < 0 || o >= count) {
        engine::Log::error("DebugMapTestKiSpawner: no route option {} ({} loaded); nobody is spawned", o, count);
        return;
    }
    const RouteOption& option = (*checkpoints)[static_cast<size_t>(o)];
    const int c = startAtStartCheckpoint ? KIUtils::FindStartCheckpointIndex(option) : indexOfStartCheckpoint;
    // Catches a set index as well as a search result that fits no checkpoint, before the option is
    // indexed with it.
    if (c < 0 || static_cast<size_t>(c) >= option.size()) {
        engine::Log::error("DebugMapTestKiSpawner: option {} has no checkpoint {}; nobody is spawned", o, c);
        return;
    }
    const KiCheckpoint& start = option[static_cast<size_t>(c)];
    const int d = direction == RaceDirection::REVERSED ? 1 : 0;
    // A failure while the car or its policy is set up is logged below, so the routine lives on and
    // tries again at a later tick.
    try {
        const glm::quat rotation = engine::math::lookRotation(start.normal, glm::vec3(0.0f, 1.0f, 0.0f));
        auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            VehicleDatabase::GetRandomVehicle(), start.position, rotation, RaceParticipant::Purpose::ENEMY_SINGLE_KI,
            AvailabeMaterials::BLUE, false, AvailableKis::HARD, map));
        engine::SceneObject* wrapper = car && car->kiSystem ? car->kiSystem->findChild("AV8_ML-Wrapper") : nullptr;
        auto* agent = wrapper ? wrapper->getComponent<MainKiInference>() : nullptr;
        auto* supervisor = car && car->kiSystem ? car->kiSystem->getComponent<KiController>() : nullptr;
        if (agent == nullptr || supervisor == nullptr) {
            engine::Log::error("DebugMapTestKiSpawner: the opponent car has no agent or supervisor");
            // The car already stands in the scene but is in neither list, so no later tick would
            // remove it.
            if (car && car->container) car->container->destroy();
            return;
        }
        supervisor->SetKiCheckpointOptions(checkpoints);
        supervisor->Init(map, direction, o, car->vehicleModel);
        const auto brain = KIUtils::GetMainKiBrain(map, d);
        if (brain->provenance().trainer == "hand-set" && spawned_ == 0)
            engine::Log::warning("DebugMapTestKiSpawner: the policy of {} is a hand-set stand-in (steer at the target, "
                                 "full throttle), not a trained policy",
                                 KIUtils::MainKiBrainSlot(map, d));
        // The car stands at checkpoint c, so its first target is the one after it.
        agent->Init(brain, checkpoints, o, KIUtils::GetNextCheckpointIndex(option, c));
        // Reached only after both Init calls have returned; an exception before this leaves the
        // lists and the count as they were.
        allKiController.emplace_back(supervisor);
        agents_.emplace_back(agent);
        ++spawned_;
        engine::Log::info("DebugMapTestKiSpawner: opponent {} on option {} from checkpoint {} at {:.1f} s", spawned_, o, c,
                          engine().time().fixedTime);
    } catch (const std::exception& e) {
        engine::Log::error("DebugMapTestKiSpawner: no opponent: {}", e.what());
    }
}
