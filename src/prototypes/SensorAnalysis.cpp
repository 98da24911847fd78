/*
 * Reads the track borders and the opponents round a car and turns them into steering desires.
 * Analyse casts the border rays, measures the opponents, rates both as aversions and then derives
 * three desires, in that order, because each stage needs the results of the one before. Border
 * aversions and the last desires persist between calls and smooth the output, so one object should
 * serve one car. The body and the vehicle are borrowed pointers and must outlive it.
 */
#include "prototypes/SensorAnalysis.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/DEPRECATEDVehicle.h"

using engine::math::clamp01;

namespace {

glm::vec3 yawed(float degrees) {
    const float a = glm::radians(degrees);
    return {std::sin(a), 0.0f, std::cos(a)};  // forward turned toward +x for positive degrees
}

// Accepts the bounds in either order. The number comes from the engine's shared generator, so
// adding or reordering calls shifts the draws that follow.
float uniform(float a, float b) { return engine::Engine::current().random().range(std::min(a, b), std::max(a, b)); }

// Moves `stored` toward target: quickly when the target is stronger, slowly when weaker.
float approach(float stored, float target) {
    // Strength is compared by size, not sign: from 0 toward 1 gives 0.6, from 1 toward 0 gives
    // 0.8, and from 0.5 toward -0.5 counts as not stronger and gives 0.3.
    const float rate = std::fabs(target) > std::fabs(stored) ? 0.6f : 0.2f;
    return stored + (target - stored) * rate;
}

}  // namespace

SensorAnalysis::SensorAnalysis(engine::RigidBody* body, const DEPRECATEDVehicle* model)
    : rigidbody(body), vehicle(model), layerMask_RaceTrack(engine::Layers::mask({"KI Raycast"})) {}

KIRaycastResult SensorAnalysis::ReadTrackRadarSensor(const engine::Transform& transform, const glm::vec3& offset,
                                                     const glm::vec3& direction, float maxDistance, float angle) {
    const glm::mat4 toWorld = transform.localToWorld();
    const glm::vec3 origin = glm::vec3(toWorld * glm::vec4(offset, 1.0f));
    // Tilted 2 degrees up so a ray over a dip still meets the border, not the road.
    const glm::vec3 tilted = glm::angleAxis(glm::radians(-2.0f), glm::vec3(1, 0, 0)) * direction;
    const glm::vec3 worldDirection = glm::normalize(glm::vec3(toWorld * glm::vec4(tilted, 0.0f)));
    const engine::RaycastHit hit = engine::Physics::raycast(origin, worldDirection, maxDistance, layerMask_RaceTrack);
    // Anything on that layer without the tag reads as no border.
    if (!hit || hit.tag() != "RaceTrack") return KIRaycastResult(false, 0.0f, 0.0f, angle);
    const glm::vec3 velocity = rigidbody ? rigidbody->velocity() : glm::vec3(0.0f);
    // Speed along the surface normal, which faces the car: driving head-on at 20 m/s gives -20,
    // and moving away is positive.
    return KIRaycastResult(true, hit.distance, glm::dot(velocity, hit.normal), angle);
}

std::map<int, KIRaycastResult> SensorAnalysis::TrackRadarAnalysis(const engine::Transform& transform) {
    const float W = vehicle ? vehicle->Width() : 2.0f;
    std::map<int, KIRaycastResult> out;
    {
        const float half = sectorMiddles[1] * 0.5f;
        const float alpha = uniform(-half, half);
        out[0] = ReadTrackRadarSensor(transform, {alpha / 20.0f * W * 0.95f, 0.5f, 1.9f}, yawed(-alpha), 150.0f, 0.0f);
    }
    for (int i = 1; i <= 9; ++i) {
        // Each sector runs between the midpoints to its neighbours, so they meet without gaps: i =
        // 1 covers 3 to 8.5 degrees, i = 9 covers 95 to 145.
        const float lo = sectorMiddles[i - 1] + (sectorMiddles[i] - sectorMiddles[i - 1]) / 2.0f;
        const float hi = sectorMiddles[i + 1] + (sectorMiddles[i] - sectorMiddles[i + 1]) / 2.0f;
        const float alpha = uniform(lo, hi);
        glm::vec3 left, right;
        // Narrow rays start along the front edge, further out the wider they point; from 20
        // degrees on they start at the car's side and move back, so 110 degrees starts at z = 1.
        if (alpha < 20.0f) {
            left = {-alpha / 20.0f * W * 0.5f + 0.05f, 0.5f, 1.9f};
            right = {alpha / 20.0f * W * 0.5f - 0.05f, 0.5f, 1.9f};
        } else {
            const float z = 2.0f - 2.0f * (alpha - 20.0f) / 180.0f;
            left = {-W * 0.5f + 0.05f, 0.5f, z};
            right = {W * 0.5f - 0.05f, 0.5f, z};
        }
        out[-i] = ReadTrackRadarSensor(transform, left, yawed(-alpha), 100.0f, -alpha);
        out[i] = ReadTrackRadarSensor(transform, right, yawed(alpha), 100.0f, alpha);
    }
    {
        // Covers 145 to 215 degrees, which closes the circle behind the last pair; the ray is
        // reported as 180.
        const float half = (180.0f - sectorMiddles[9]) * 0.5f;
        const float alpha = uniform(180.0f - half, 180.0f + half);
        out[10] = ReadTrackRadarSensor(transform, {0.0f, 0.5f, 0.0f}, yawed(-alpha), 50.0f, 180.0f);
    }
    lastTrackRadar = out;
    return out;
}

std::vector<KIOpponentDetectionResult> SensorAnalysis::OpponentRadarAnalysis(
    const engine::Transform& currentTransform, const std::vector<OpponentState>& opponentStates) {
    std::vector<KIOpponentDetectionResult> out;
    const glm::vec3 P = rigidbody ? rigidbody->position() : currentTransform.position();
    const glm::vec3 V = rigidbody ? rigidbody->velocity() : glm::vec3(0.0f);
    for (const auto& state : opponentStates) {
        // A skipped entry shifts the ones after it, so result indices need not match the input's.
        if (state.size() < 2) continue;
        const glm::vec3 Po = state[0], Vo = state[1];
        const float distance = glm::length(Po - P);
        // Negative when the car catches up with one ahead: own speed 20 and theirs 15 on the same
        // heading give -5.
        const float closing = currentTransform.inverseTransformDirection(Vo - V).z;
        const glm::vec3 offset = currentTransform.inverseTransformDirection(Po - P);
        // Compares the gap 10 ms from now with the present one, which also catches a sideways
        // approach.
        const bool decreasing = glm::length((Po + 0.01f * Vo) - (P + 0.01f * V)) < distance;
        out.emplace_back(distance, closing, offset, decreasing);
    }
    return out;
}

void SensorAnalysis::CalculateAllAversions(const std::map<int, KIRaycastResult>& track,
                                           const std::vector<KIOpponentDetectionResult>& opponents, float v) {
    // Fading comes before the merge, so a fresh reading enters at full strength; a value of 1.0
    // with no new reading goes 0.7, 0.4, 0.1, 0.
    for (auto& [key, value] : RadarAversions) {
        value -= 0.3f;
        if (value < 0.01f) value = 0.0f;
    }
    for (const auto& [key, ray] : track) {
        const float a = SensorAversionCalculator::CalculateAversion_Radar_TrackBorders(ray, v);
        auto [it, added] = RadarAversions.emplace(key, a);
        // The stronger value wins: a faded 0.6 stays against a new 0.4 but gives way to 0.8.
        if (!added && a > it->second) it->second = a;
    }
    OpponentAversionsInFrontOfMe.clear();
    OpponentAversionsAtSideOfMe.clear();
    if (vehicle == nullptr) return;
    for (const auto& o : opponents) {
        OpponentAversionsInFrontOfMe.push_back(SensorAversionCalculator::CalcAversion_Opponent_InFront(o, v, *vehicle));
        OpponentAversionsAtSideOfMe.push_back(SensorAversionCalculator::CalcAversionOpponentAtSideOfMe(o, v, *vehicle));
    }
}

float SensorAnalysis::CalculateDesire_Track_CrashProtection() {
    float rightSum = 0.0f, leftSum = 0.0f;
    for (const auto& [key, value] : RadarAversions) {
        if (key > 0) rightSum += value;
        if (key < 0) leftSum += value;
    }
    // A sum of 6 saturates a side; left 3 and right 1.5 give 0.5 - 0.25 = 0.25, and a positive
    // target means the left presses more.
    const float target = clamp01(leftSum / 6.0f) - clamp01(rightSum / 6.0f);
    lastDesireRadarSideCrashProtection += (target - lastDesireRadarSideCrashProtection) * 0.7f;
    return lastDesireRadarSideCrashProtection;
}

SensorAnalysis::DesireOCP SensorAnalysis::CalculateDesire_Opponent_CrashProtection() {
    // With nobody listed the smoothing is dropped at once, so no old desire lingers.
    if (OpponentAversionsAtSideOfMe.empty()) {
        lastDesireOpponentCrashProtection = 0.0f;
        return {};
    }
    float sum = 0.0f, total = 0.0f;
    for (const auto& a : OpponentAversionsAtSideOfMe) {
        sum += a.aversion;
        // Equal aversions of 0.5 on both sides give a total of 0 but a sum of 1, so balanced
        // pressure still shows in the second result.
        total += a.direction.x < 0.0f ? a.aversion : -a.aversion;
    }
    lastDesireOpponentCrashProtection = approach(lastDesireOpponentCrashProtection, total);
    return {lastDesireOpponentCrashProtection, sum};
}

float SensorAnalysis::CalculateDesire_Opponent_Overtake() {
    if (OpponentAversionsInFrontOfMe.empty()) {
        lastDesire_Overtake = 0.0f;
        return 0.0f;
    }
    const float W = vehicle ? vehicle->Width() : 2.0f;
    // Just the first listed opponent counts, so the order of the given states matters.
    const auto& first = OpponentAversionsInFrontOfMe.front();
    const float a = first.aversion, b = first.risikoGebietBreite, c = first.direction.x;
    if (b == 0.0f) return lastDesire_Overtake;
    const float k = (W - c) / b;
    const float l = clamp01(1.0f - k), m = clamp01(1.0f - (c + W) / b);
    const float target = 2.0f * a * (l > m ? -k : k);
    lastDesire_Overtake = approach(lastDesire_Overtake, target);
    return lastDesire_Overtake;
}

SensorAnalysis::SensorAnalysisResult SensorAnalysis::Analyse(const engine::Transform& currentTransform,
                                                             const std::vector<OpponentState>& opponentStates, int) {
    SensorAnalysisResult result;
    // This path leaves the smoothed state as it was.
    if (vehicle == nullptr || rigidbody == nullptr) {
        result.error = true;
        return result;
    }
    const auto track = TrackRadarAnalysis(currentTransform);
    const auto opponents = OpponentRadarAnalysis(currentTransform, opponentStates);
    CalculateAllAversions(track, opponents, glm::length(rigidbody->velocity()));
    result.desire_Steer_SideCrashProtection = CalculateDesire_Track_CrashProtection();
    result.desire_Steer_OpponentCrashProtection = CalculateDesire_Opponent_CrashProtection();
    result.desire_Steer_Overtake = CalculateDesire_Opponent_Overtake();
    return result;
}
