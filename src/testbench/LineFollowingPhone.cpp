#include "testbench/LineFollowingPhone.h"

#include <algorithm>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/RaceVehicle.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/math/Angles.h"

namespace {
constexpr size_t kLookAheadPoints = 6;  // about 20 m on a line sampled ten times per segment
constexpr float kTiltPerDegree = 1.0f / 90.0f;  // g per degree of heading error
constexpr float kMaxTilt = 0.3f;  // g: the tilt curve saturates at |3 * ax| = 1.25
// Further than this from the point found by walking from last frame's, the car has jumped (a respawn,
// a new race) and the whole line is searched again.
constexpr float kJumpDistance_m = 15.0f;

float distanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

bool LineFollowingPhone::stepDoubleTap(engine::InputState& state, glm::vec2 at) {
    switch (tapPhase_++) {
        case 0: case 3: state.touchUp(0, at); fingerDown_ = false; return true;
        case 1: case 4: return true;
        case 2: state.touchDown(0, at); fingerDown_ = true; return true;
        default: state.touchDown(0, at); fingerDown_ = true; tapPhase_ = -1; return false;
    }
}

// Walks along the line from last frame's nearest point while the points get closer: a car moves
// well under one point spacing per frame, so this finds the nearest point in a few steps instead of
// measuring the whole line every frame.
size_t LineFollowingPhone::nearestPoint(const glm::vec3& position) {
    const size_t n = points_.size();
    size_t best = nearest_ < n ? nearest_ : 0;
    float bestD = distanceSquared(points_[best], position);
    for (const size_t step : {size_t{1}, n - 1}) {  // forward, then backward round the loop
        for (size_t i = (best + step) % n; i != best; i = (i + step) % n) {
            const float d = distanceSquared(points_[i], position);
            if (d >= bestD) break;
            best = i;
            bestD = d;
        }
    }
    if (bestD > kJumpDistance_m * kJumpDistance_m) {
        for (size_t i = 0; i < n; ++i) {
            const float d = distanceSquared(points_[i], position);
            if (d < bestD) {
                best = i;
                bestD = d;
            }
        }
    }
    nearest_ = best;
    return best;
}

void LineFollowingPhone::poll(engine::Engine& engine, engine::InputState& state) {
    const glm::ivec2 screen = state.screenSize().x > 0 ? state.screenSize() : glm::ivec2(1280, 720);
    state.setScreenSize(screen);
    const glm::vec2 throttleAt(screen.x * 0.8f, screen.y * 0.5f);
    auto* controller = engine.findComponent<RaceController>();
    Race* race = controller ? controller->GetCurrentRace() : nullptr;
    RaceParticipant* player = race ? race->FindPlayer() : nullptr;
    if (tapPhase_ >= 0) {
        stepDoubleTap(state, throttleAt);
    } else if (useItems_ && player && player->raceState == RaceParticipant::State::IN_RACE &&
               player->currentItemReadyForUse != ItemType::NONE) {
        tapPhase_ = 0;
        stepDoubleTap(state, throttleAt);
    } else if (!fingerDown_) {
        state.touchDown(0, throttleAt);
        fingerDown_ = true;
    }
    state.setAccelerationX(0.0f);
    if (!player || !player->vehicle || race->bezierCurves.empty()) return;
    const BezierCurve& line = *race->bezierCurves.begin()->second;
    if (lineOf_ != &line) {
        points_.clear();
        for (const auto& spline : line.Splines())
            for (int i = 0; i < 10; ++i) points_.push_back(BezierSpline::GetPointAtInterpolationValue(i / 10.0f, *spline));
        lineOf_ = &line;
        nearest_ = 0;
    }
    if (points_.empty()) return;
    const glm::vec3 position = player->vehicle->GetRigidbodyPosition();
    const size_t nearest = nearestPoint(position);
    const glm::vec3 target = points_[(nearest + kLookAheadPoints) % points_.size()];
    const glm::vec3 forward = player->vehicle->GetRigidbodyRotation() * glm::vec3(0, 0, 1);
    const float error_deg = engine::math::signedAngle(glm::vec3(forward.x, 0, forward.z),
                                                      glm::vec3(target.x - position.x, 0, target.z - position.z),
                                                      glm::vec3(0, 1, 0));
    state.setAccelerationX(std::clamp(error_deg * kTiltPerDegree, -kMaxTilt, kMaxTilt));
}
