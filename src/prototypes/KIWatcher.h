// Puts a stalled test car back on the ideal line: every `waitingTime` seconds it compares where it
// is with where it was at the last check, and when it moved less than `minDistance` the car is
// respawned on the line's nearest point, facing along the line.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class BezierCurve;
class EnemyControlKi;

class KIWatcher : public engine::Component {
public:
    glm::vec3 lastKnownPosition{0.0f};
    EnemyControlKi* enemyControlKi = nullptr;
    const BezierCurve* bezierCurve = nullptr;
    engine::TaskHandle watcherRoutine;
    double lastTimeWatched = 0.0;  // real seconds since start-up
    float minDistance = 2.0f;
    float waitingTime = 5.0f;

    void Init(EnemyControlKi* car, const BezierCurve* idealLine);
    void StartWatching();
    void StopWatching();
    // One check: respawns the car when the watcher moved less than `minDistance` since the last.
    void Check();
    void CheckIfWrongDirection(const glm::vec3& normal) const;
    int Respawns() const { return respawns_; }

    void onFrame() override;

private:
    engine::Task Watch();
    int respawns_ = 0;
};
