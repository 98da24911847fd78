/*
 * Steers a race car by rules. Each update looks up the next and previous checkpoint, analyses the
 * ideal line and the wall radar, and may change to another route when the car is held up. Drive
 * then either frees a stuck car or sums the weighted wishes for target, line and walls into turn,
 * acceleration and drift. SetInputKi smooths these into the input of the driving model. Slowly
 * changing random biases, scaled per checkpoint, make the steering less exact.
 */
#include "prototypes/Test_KI.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Angles.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/KI_Checkpoint.h"

namespace {

// Square that keeps the sign: -0.5 gives -0.25. Small errors count little, large ones strongly,
// and the steering direction survives.
float sq(float x) { return x * std::abs(x); }
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Multiplier for the pull back to the line, larger the worse the ground; any surface not listed
// leaves it unchanged.
float surfaceFactor(VehicleCollisionTools::DrivingSurface surface) {
    using S = VehicleCollisionTools::DrivingSurface;
    switch (surface) {
        case S::Sand_Shallow_Hills: return 3.3f;
        case S::Sand_Deep: return 4.5f;
        case S::Grass: return 5.0f;
        case S::MaximumOffroad: return 5.5f;
        default: return 1.0f;
    }
}

// True only when the checkpoint has an entry, the option lies within its list and the reference
// there still resolves.
bool holdsOption(const Race& race, int32_t index, int32_t option) {
    const auto it = race.checkpointKISensors.find(index);
    return it != race.checkpointKISensors.end() && option >= 0 &&
           static_cast<size_t>(option) < it->second.size() && it->second[static_cast<size_t>(option)].get() != nullptr;
}

}  // namespace

void Test_KI::ReCalcInertiaTensor() {
    // A yaw inertia five times that of the colliders keeps the rule-based steering from spinning the car.
    glm::vec3 inertia = rigidbody->inertiaTensor();
    inertia.y *= 5.0f;
    rigidbody->setInertiaTensor(inertia);
}

void Test_KI::Initialise() {
    VehicleBaseControl::Initialise();
    // Started once after the base setup; the task loops without an end.
    startTask(BiasUpdates());
}

engine::Task Test_KI::BiasUpdates() {
    co_await engine::waitSeconds(2.0f);
    while (true) {
        UpdateBiases();
        co_await engine::waitSeconds(nextBiasUpdateWaitTime);
    }
}

// Draws new errors between -1 and 1. Drive scales them by the checkpoint's biasStrength, so a
// strength of 0 gives exact steering.
void Test_KI::UpdateBiases() {
    auto& random = engine().random();
    bias_distance = random.range(-1.0f, 1.0f);
    bias_normals = random.range(-1.0f, 1.0f);
    bias_curvature = random.range(-1.0f, 1.0f);
}

void Test_KI::RunUpdate() {
    VehicleBaseControl::RunUpdate();
    // Must come before CalcKI, because SetInputKi clears hasToStartBoosting and the request would
    // be lost.
    if (input.hasToStartBoosting && raceParticipant && raceParticipant->currentRace &&
        raceParticipant->currentRace->raceController)
        raceParticipant->currentRace->raceController->ActivateItem(*raceParticipant);
    CalcKI();
}

void Test_KI::FetchInput() {
    if (input.hasToStartBoosting && raceParticipant && raceParticipant->currentRace &&
        raceParticipant->currentRace->raceController)
        raceParticipant->currentRace->raceController->ActivateItem(*raceParticipant);
}

void Test_KI::CalcKI() {
    Race* race = raceParticipant ? raceParticipant->currentRace : nullptr;
    if (race == nullptr || rigidbody == nullptr) return;
    KI_Checkpoint* next = race->GetNextCheckpoint(checkpointProgess, nextCheckpointOption);
    KI_Checkpoint* prev = race->GetPrevCheckpoint(checkpointProgess, prevCheckpointOption);
    // Leaving here, as with no race or body, keeps the last input in force.
    if (next == nullptr || prev == nullptr) return;
    KI_IdealLine::Result line = KI_IdealLine::Analyse(*this);
    const SensorAnalyser::Desires radar = sensorAnalyser.Analyse(*this);
    const int64_t now = engine::Clock::Now();
    const float v = physicsState.velocity_local_MinusDriftAngle.z;

    // A route change needs a nearly standing car, a line more than 0.5 off and a wall pushing the
    // other way, for example a distance wish of 1 against a wall wish of -0.2. The checkpoint must
    // offer options, and 6 seconds must have passed since the last change.
    if (v > -2.0f && v < 3.0f) {
        const float signD = line.desire_Track_Distance < 0.0f ? -1.0f : 1.0f;
        const float signW = radar.desire_Turn_Wall < 0.0f ? -1.0f : 1.0f;
        if (std::abs(line.desire_Track_Distance) > 0.5f && signD != signW && std::abs(radar.desire_Turn_Wall) > 0.1f &&
            race->DoIHaveKICheckpointOptionCurrrently(checkpointProgess) && now > timeOfChaningPath + 6000) {
            if (const auto switched = RouteSwitchOption(*race, checkpointProgess, next->index, nextCheckpointOption)) {
                const int32_t wanted = *switched;
                // Both options change together, so next and previous checkpoint stay on one route.
                // The checkpoints and the line are then fetched again, since the old ones belong
                // to the route just left.
                nextCheckpointOption = prevCheckpointOption = wanted;
                raceParticipant->currentBezierCurveOption = wanted;
                engine::Log::info("Change Path!!!");
                ++routeSwitches;
                next = race->GetNextCheckpoint(checkpointProgess, nextCheckpointOption);
                prev = race->GetPrevCheckpoint(checkpointProgess, prevCheckpointOption);
                line = KI_IdealLine::Analyse(*this);
                timeOfChaningPath = now;
                if (next == nullptr || prev == nullptr) return;
            }
        }
    }
    Drive(*next, *prev, line, radar, now);
}

void Test_KI::Drive(const KI_Checkpoint& next, const KI_Checkpoint& prev, const KI_IdealLine::Result& line,
                    const SensorAnalyser::Desires& radar, int64_t now) {
    const float v = physicsState.velocity_local_MinusDriftAngle.z;
    const float c = line.desire_Track_Curvature, d = line.desire_Track_Distance, n = line.desire_Track_Normal;
    // Being stuck can begin only at low speed and at least 3 seconds after the last time it began.
    if (v > -2.0f && v < 3.0f && !stuck && now > timeOfGettingStuck + 3000) {
        if (radar.desire_Stuck_Wall > 0.05f) {
            timeOfGettingStuck = now;
            stuck = true;
            ++stuckPhases;
        }
        // A wall behind cancels it, since the way out starts in reverse. The flag can only have
        // been set a few lines above, so the count is taken back as well.
        if (radar.desire_MyBackToWall > 0.15f) {
            if (stuck) --stuckPhases;
            stuck = false;
        }
    }

    float turn = 0.0f, acceleration = 1.0f;
    int drift = 0;
    if (stuck) {
        // Steers against the line's direction error: n = 0.1 gives -0.7. A negative d adds at most
        // 0.3.
        turn = -7.0f * n + 0.3f * std::clamp(-d, 0.0f, 1.0f);
        // Reverses for 1.1 seconds, then goes forward until 1.4 seconds have passed, when normal
        // steering takes over again.
        acceleration = now < timeOfGettingStuck + 1100 ? -1.0f : 1.0f;
        if (now > timeOfGettingStuck + 1400) stuck = false;
    } else {
        const engine::Transform& body = rigidbody->object().transform();
        const engine::SceneObject* nextTarget = next.GetTarget();
        const engine::SceneObject* prevTarget = prev.GetTarget();
        const glm::vec3 Pn = nextTarget ? nextTarget->transform().position() : next.object().transform().position();
        const glm::vec3 Pp = prevTarget ? prevTarget->transform().position() : prev.object().transform().position();
        const glm::vec3 aimForward = nextTarget ? nextTarget->transform().forward() : next.object().transform().forward();
        const glm::vec3 Pc = body.position();
        const glm::vec3 forward = body.forward(), up = body.up();
        const float bs = next.biasStrength, tT = next.strengthTarget, tI = next.strengthIdealLine,
                    tR = next.strengthRadar, dm = next.driftMultiplier;
        // Speed share for drifting: 0 up to 10, 1 from 60 in either direction.
        const float G = clamp01((std::abs(v) - 10.0f) / 50.0f);
        const float theta1 = engine::math::signedAngle(forward, Pn - Pc, up);
        const float theta2 = engine::math::signedAngle(forward, aimForward, up);
        const float D1 = glm::length(Pn - Pc);
        // With a single checkpoint next and prev are one: D0 would be 0 and r and P infinite or NaN.
        const float D0 = std::max(glm::length(Pn - Pp), 0.001f);
        const float Dp = glm::length(Pc - Pp);
        // The part of the segment still ahead. Both target wishes fade in as it shrinks: 60 of 100
        // left gives w1 = 0.4 and w2 = 0.22. Within 30 of the checkpoint both are 1, however long
        // the segment is.
        const float r = D1 / D0;
        const float w1 = D1 < 30.0f ? 1.0f : clamp01(1.0f - r);
        const float w2 = D1 < 30.0f ? 1.0f : clamp01(1.0f - 1.3f * r);
        // Turn toward the checkpoint's position: 30 degrees off at full weight gives 1. The next
        // term does the same for the direction in which the checkpoint points.
        const float K = std::clamp(theta1 / 180.0f * w1 * 6.0f, -2.0f, 2.0f);
        const float L = std::clamp((theta2 + 10.0f * bias_checkpointRot * bs) / 180.0f * w2 * 3.0f, -1.4f, 1.4f);
        // Pull back to the line: d = 1 without bias gives 0.3 * 1.96 = 0.588. The limit of 3
        // applies before the surface and wall factors, so the result may exceed it; on grass the
        // same d gives 2.94.
        float N = std::clamp(0.3f * sq(1.4f * (d + 0.4f * bs * bias_distance)), -3.0f, 3.0f);
        // Where leaving the road cannot be avoided, the surface does not strengthen the pull.
        if (!physicsState.isOnUnavoidableOffroad) N *= surfaceFactor(physicsState.currentDrivingSurface);
        if (physicsState.hasWallCollisionAlmost) N *= 1.3f;
        if (physicsState.hasWallCollisionDirect) N *= 2.0f;
        const float S = std::clamp(12.0f * sq(n + 0.02f * bs * bias_normals), -3.0f, 3.0f);
        const float U = std::clamp(22.0f * sq(c + 0.01f * bs * bias_curvature), -3.0f, 3.0f);
        const float J = std::clamp(3.0f * radar.desire_Turn_Wall, -2.0f, 2.0f);
        // The checkpoint's strengths weigh target, line and radar against each other. The sum
        // stays unclamped for now, because the drift test below looks at how far it passes 1.5.
        turn = 2.6f * (tT * K + tT * L + tI * S + tI * N + tI * U + tR * J);
        // Grows along the segment: on a straight way about 0.6 at its start, 0.84 halfway and 1
        // near its end, so a drift for the coming corner starts late.
        const float P = clamp01(0.6f * (r + 1.8f * Dp / D0));
        const float X = v > 15.0f ? 1.3f * G * clamp01(0.7f * (std::abs(turn) - 1.5f)) : 0.0f;
        // With tT, dm, G and P at 1 and no other share, |L| = 1.4 gives 1.12 and drifts, while 0.8
        // gives 0.64 and does not.
        drift = dm * 0.8f * (tT * G * G * std::abs(L) * P + X + 0.1f * tR * radar.desire_Drift_Wall) > 0.7f ? 1 : 0;
        acceleration = 1.0f;
    }
    turn = std::clamp(turn, -1.0f, 1.0f);
    // Smoothed twice: 60 percent of the way here and 20 percent of that in SetInputKi. From 0
    // toward a full turn of 1, one pass writes 0.12.
    const float blended = input.turn + 0.6f * (turn - input.turn);
    SetInputKi(acceleration, blended, drift);
}

void Test_KI::SetInputKi(float acceleration, float turn, int drift) {
    if (!std::isfinite(acceleration) || !std::isfinite(turn)) {
        // A bad line or probe must not reach the driving model; the car keeps its last input.
        if (!reportedNonFinite_) engine::Log::error("Test_KI {}: a non-finite input was not written", object().name());
        reportedNonFinite_ = true;
        return;
    }
    // -1 marks a time not set yet; the first valid input fills it.
    if (input.timeOfLastRawAccelerationChange == -1) input.timeOfLastRawAccelerationChange = engine::Clock::Now();
    input.hasToStartBoosting = false;
    input.drifting = drift == 1;
    input.turn += (turn - input.turn) * 0.2f;
    input.acceleration_Raw = acceleration >= 0.0f ? 1.0f : -1.0f;
    // Closes 9 percent of the gap per call: from 0 toward 1 it goes to 0.09, then 0.172. The raw
    // value jumps straight to 1 or -1.
    input.acceleration_Smoothed += (acceleration - input.acceleration_Smoothed) * 0.09f;
}

// Gives -1 when braking has to start now, else 0; a maxSpeed below 2 means no limit. For v = 30,
// maxSpeed = 10 and a = 10, 40.8 m are needed: at a distance of 50 the room is 38.8 and it brakes,
// at 60 it is 46.8 and it does not.
float Test_KI::Desire_Breakpoint(const KI_Checkpoint& checkpoint) const {
    if (checkpoint.maxSpeed < 2.0f) return 0.0f;
    const float v = GetForwardSpeed();
    const float a = specsModified.mass > 0.0f ? specsModified.maxBrakingForce / specsModified.mass : 0.0f;
    // Written as a negation so that NaN is caught along with zero, before the division.
    if (!(a > 0.0f)) return 0.0f;
    // The distance needed to slow from v to maxSpeed; none when the car is not too fast.
    const float needed = (v * v - checkpoint.maxSpeed * checkpoint.maxSpeed) * 1.02f / (2.0f * a);
    const engine::SceneObject* target = checkpoint.GetTarget();
    const glm::vec3 aim = target ? target->transform().position() : checkpoint.object().transform().position();
    const float distance = rigidbody ? glm::length(aim - rigidbody->object().transform().position()) : 0.0f;
    // Keeps a margin of 1.5 m and a fifth of the rest; the floor keeps the room positive at the
    // checkpoint itself.
    const float room = std::max(0.1f, (distance - 1.5f) * 0.8f);
    return needed > room ? -1.0f : 0.0f;
}

void Test_KI::CheckForBoostItems() {
    if (raceParticipant && raceParticipant->currentItemReadyForUse == ItemType::BOOST_SPEED) raceParticipant->UseItem();
}

std::optional<int32_t> Test_KI::RouteSwitchOption(const Race& race, int32_t progress, int32_t nextIndex,
                                                  int32_t currentOption) {
    // Toggles between 0 and 1; any other current option leads back to 0.
    const int32_t wanted = currentOption != 0 ? 0 : 1;
    // Only to a route both the next and the last counted checkpoint have: a missing one would leave
    // the car without input until it crossed the next checkpoint by chance.
    if (holdsOption(race, nextIndex, wanted) && holdsOption(race, progress, wanted)) return wanted;
    return std::nullopt;
}

void Test_KI::AppendDevReport(std::vector<std::pair<std::string, std::string>>& pairs) const {
    pairs.emplace_back("stuck_phases", std::to_string(stuckPhases));
    pairs.emplace_back("route_switches", std::to_string(routeSwitches));
}
