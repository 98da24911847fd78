// Uses the items an opponent picks up (its policy has no action for them): every 1-15 s of game
// time a held rocket is fired at the first better-placed car within 75 m, or with a chance of 2 in
// 10 anyway; every 1-10 s a held boost is used. Off in scenes without a game flow. Every wait is
// drawn from the run's seeded generator.
#pragma once

#include <vector>

#include "vehicles/ItemType.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class EnemyControlKi;
class RaceParticipant;

class KiItemController : public engine::Component {
public:
    static constexpr const char* kTypeName = "KiItemController";
    static constexpr float kRocketReach = 75.0f;  // metres

    EnemyControlKi* enemyControlKi = nullptr;
    float maxDistanceToEnemy = 75.0f;  // shown only; the rocket routine uses kRocketReach

    void onStart() override;
    const std::vector<RaceParticipant*>& RaceParticipants() const { return _raceParticipants; }

    // One rocket check and one boost check, as the routines make them after each wait.
    void CheckRocket();
    void CheckBoost();

    // Test routines, not started by the component: hand the car an item every 1-10 s through the
    // race's pick-up rule, and fire a held rocket every 1-5 s.
    engine::Task RefillRoutine(ItemType type);
    engine::Task RandomShootingRoutine();

private:
    engine::Task RocketRoutine();
    engine::Task BoostRoutine();
    RaceParticipant* Own() const;
    void Activate();

    std::vector<RaceParticipant*> _raceParticipants;
};
