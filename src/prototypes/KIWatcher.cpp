/*
 * Detects a stalled car by sampling positions at intervals. Init supplies the car and the line,
 * StartWatching launches the Watch task, and that task calls Check after each wait until
 * StopWatching ends it. Position is read from the watcher's own object while the respawn goes to
 * enemyControlKi, so the watcher has to move along with the car. lastKnownPosition and
 * lastTimeWatched carry the state from one check to the next and also feed the debug sphere.
 */
#include "prototypes/KIWatcher.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/DebugDraw.h"
#include "opponents/EnemyControlKi.h"

void KIWatcher::Init(EnemyControlKi* car, const BezierCurve* idealLine) {
    enemyControlKi = car;
    bezierCurve = idealLine;
    lastKnownPosition = object().transform().position();
}

void KIWatcher::StartWatching() {
    // A second task would overwrite the handle, leaving the first one running where StopWatching
    // could not reach it.
    if (isTaskRunning(watcherRoutine)) {
        engine::Log::error("Didn't start watching routine because it is already running");
        return;
    }
    // The baseline is renewed here, or the first check would measure from wherever the object
    // stood at Init or during an earlier watch.
    lastKnownPosition = object().transform().position();
    lastTimeWatched = engine().time().realtimeSinceStartup();
    watcherRoutine = startTask(Watch());
}

void KIWatcher::StopWatching() {
    if (!isTaskRunning(watcherRoutine)) {
        engine::Log::error("Didn't stop watching routine because it wasn't started yet");
        return;
    }
    stopTask(watcherRoutine);
    watcherRoutine = {};
}

engine::Task KIWatcher::Watch() {
    // The first check waits a whole period: checked at once, the car would be compared with the
    // place it stands on and respawned straight away.
    for (;;) {
        co_await engine::waitSeconds(waitingTime);
        Check();
    }
}

void KIWatcher::Check() {
    const glm::vec3 here = object().transform().position();
    // This is the straight distance between two samples, not the path driven: a car that circles
    // back to within 2 m counts as stalled. Exactly minDistance passes as moved. Without a car,
    // its body or a line, the check only renews the baseline.
    if (bezierCurve && enemyControlKi && enemyControlKi->rigidbody &&
        glm::distance(here, lastKnownPosition) < minDistance) {
        if (const BezierSpline* spline = bezierCurve->FindClosestSpline_ByCheckingAllSplines(here)) {
            const float t = spline->EstimateInterpolationValue(here);
            const glm::vec3 point = BezierSpline::GetPointAtInterpolationValue(t, *spline);
            const glm::vec3 tangent = BezierSpline::EstimateNormal(t, *spline);
            enemyControlKi->Respawn(point, engine::math::lookRotation(tangent, glm::vec3(0.0f, 1.0f, 0.0f)));
            ++respawns_;
            engine::Log::info("KIWatcher: the car moved less than {} m in {} s; respawned on the ideal line", minDistance,
                              waitingTime);
        }
    }
    // Read again instead of reusing here, since the respawn may have moved the object, and the
    // next check must measure from the new place.
    lastKnownPosition = object().transform().position();
    lastTimeWatched = engine().time().realtimeSinceStartup();
}

void KIWatcher::CheckIfWrongDirection(const glm::vec3&) const {
    engine::Log::error("Not tested yet. Do not use in production");
}

void KIWatcher::onFrame() {
    // A waiting time of zero or less is turned away because the fade below divides by it.
    if (!engine::DebugDraw::enabled() || waitingTime <= 0.0f) return;
    // Green right after a check, fading to red as the next one nears.
    const double since = engine().time().realtimeSinceStartup() - lastTimeWatched;
    // Two seconds into a period of five gives red 0.4 and green 0.6. The clamp holds the colour at
    // full red when a check comes late.
    const float red = std::clamp(static_cast<float>(since / waitingTime), 0.0f, 1.0f);
    engine::DebugDraw::wireSphere(lastKnownPosition, minDistance, {red, 1.0f - red, 0.0f, 1.0f});
}
