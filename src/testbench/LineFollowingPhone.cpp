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
}  // namespace

bool LineFollowingPhone::stepDoubleTap(engine::InputState& state, glm::vec2 at) {
    switch (tapPhase_++) {
        case 0: case 3: state.touchUp(0, at); fingerDown_ = false; return true;
        case 1: case 4: return true;
        case 2: state.touchDown(0, at); fingerDown_ = true; return true;
        default: state.touchDown(0, at); fingerDown_ = true; tapPhase_ = -1; return false;
    }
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
    }
    if (points_.empty()) return;
    const glm::vec3 position = player->vehicle->GetRigidbodyPosition();
    size_t nearest = 0;
    for (size_t i = 1; i < points_.size(); ++i)
        if (glm::distance(points_[i], position) < glm::distance(points_[nearest], position)) nearest = i;
    const glm::vec3 target = points_[(nearest + kLookAheadPoints) % points_.size()];
    const glm::vec3 forward = player->vehicle->GetRigidbodyRotation() * glm::vec3(0, 0, 1);
    const float error_deg = engine::math::signedAngle(glm::vec3(forward.x, 0, forward.z),
                                                      glm::vec3(target.x - position.x, 0, target.z - position.z),
                                                      glm::vec3(0, 1, 0));
    state.setAccelerationX(std::clamp(error_deg * kTiltPerDegree, -kMaxTilt, kMaxTilt));
}
