/*
 * Turns the walls seen round the car into five smoothed driving desires. Analyse sets the layer
 * masks, casts one ray per key, stores an aversion in each ray and folds the map into the desires;
 * the folding reads that map, so the aversions must be filled in first. Negative keys look toward
 * -x, positive ones toward +x, and 22 looks straight back. The desires persist between calls, so a
 * result also depends on earlier ones.
 */
#include "prototypes/SensorAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Constants.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/DebugHelper.h"
#include "vehicles/VehicleBaseControl.h"

const std::array<float, 23>& SensorAnalyser::sectorMiddles() {
    static const std::array<float, 23> middles = [] {
        std::array<float, 23> m{};
        m[0] = 0, m[1] = 6, m[2] = 12, m[3] = 18;
        // Fills indices 4 to 20; key 10, for example, gets 26 + 8 * 6 = 74 degrees.
        for (int i = 0; i < 17; ++i) m[static_cast<size_t>(4 + i)] = 26.0f + 8.0f * static_cast<float>(i);
        m[21] = 168, m[22] = 180;
        return m;
    }();
    return middles;
}

float SensorAnalyser::SectorAngle(int key) {
    // The table covers magnitudes 0 to 22; a larger key would read past its end.
    const float m = sectorMiddles()[static_cast<size_t>(std::abs(key))];
    return key < 0 ? -m : m;
}

glm::vec3 SensorAnalyser::RayDirection(int key) {
    const float a = glm::radians(SectorAngle(key));
    return {std::sin(a), 0.0f, std::cos(a)};
}

float SensorAnalyser::RayLength(int key) { return key == 22 ? kBackRayLength_m : kRayLength_m; }

SensorAnalyser::RaycastResult SensorAnalyser::Raycast(const engine::Transform& transform, uint32_t layerMask,
                                                      const glm::vec3& offset, const glm::vec3& direction,
                                                      float maxDistance, float angle) {
    const glm::mat4 toWorld = transform.localToWorld();
    // With w = 0 the offset is turned and scaled with the object but not moved, so the position is
    // added separately.
    const glm::vec3 origin = transform.position() + glm::vec3(toWorld * glm::vec4(offset, 0.0f));
    // Tilted up by 2 degrees so that a ray along a rising road does not hit the road.
    const glm::vec3 tilted = glm::angleAxis(glm::radians(-kTiltUp_DEG), glm::vec3(1, 0, 0)) * direction;
    glm::vec3 world = glm::vec3(toWorld * glm::vec4(tilted, 0.0f));
    // Normalising takes out the object's scale, so maxDistance counts in world units; a zero
    // direction stays zero instead of causing a division by zero.
    const float length = glm::length(world);
    world = length > 1e-5f ? world / length : glm::vec3(0.0f);
    engine::RaycastHit hit = engine::Physics::raycast(origin, world, maxDistance, layerMask);
    if (!hit.hit) hit = engine::RaycastHit{};
    return RaycastResult(hit.hit, angle, hit, 0.0f);
}

std::map<int, SensorAnalyser::RaycastResult> SensorAnalyser::Raycasts_Wall(VehicleBaseControl& car) const {
    std::map<int, RaycastResult> rays;
    const engine::Transform& t = car.rigidbody->object().transform();
    // There is no key -22, since -180 and 180 degrees are the same direction.
    for (int key = -21; key <= 22; ++key)
        rays[key] = Raycast(t, layerMask_WallPhysical, glm::vec3(0.0f), RayDirection(key), RayLength(key), SectorAngle(key));
    return rays;
}

SensorAnalyser::Desires SensorAnalyser::Analyse(VehicleBaseControl& car) {
    layerMask_WallPhysical = engine::Layers::mask({"WallPhysical"});
    layerMask_WallKI = engine::Layers::mask({"Wall"});
    layerMask_Enemy = engine::Layers::mask({"Enemy"});
    layerMask_Player = engine::Layers::mask({"Player"});
    // Without a body the last desires are returned unchanged.
    if (car.rigidbody == nullptr) return Current();
    raycasts_Wall = Raycasts_Wall(car);
    const engine::Transform& t = car.rigidbody->object().transform();
    const float speed = car.physicsState.velocity_local_MinusDriftAngle.z;
    for (auto& [key, r] : raycasts_Wall) {
        r.aversion = Sensor_Tools::CalcAversion_Wall(r, t.forward(), speed);
        DebugHelper::drawRayDebug2(t, SectorAngle(key), r.aversion, 5.0f);
    }
    Calc_DesireWalls2();
    return Current();
}

void SensorAnalyser::Calc_DesireWalls2() {
    const float n = static_cast<float>(raycasts_Wall.size());
    // Keeps the divisors n - 1 and n - 2 further down above zero.
    if (n < 3.0f) return;
    float side = 0, frontCos = 0, total = 0, left = 0, right = 0, front = 0, back = 0;
    for (const auto& [key, r] : raycasts_Wall) {
        const float theta = SectorAngle(key);
        const float m = std::abs(theta);
        const float v = r.aversion;
        const float rad = glm::radians(theta);
        // A ray that saw no wall is open space: it adds nothing to the stuck and back sums.
        const float closeness = r.hit ? std::clamp(1.0f - r.hitInfo.distance / 10.0f, 0.0f, 1.0f) : 0.0f;
        if (m > 0.1f && m < 179.0f) side += theta > 0.0f ? -v : v;
        if (m < 95.0f) frontCos += std::cos(rad);
        total += v;
        // Weighted by the squared sine, so walls at the side count fully and those nearly ahead
        // barely: 1 at 90 degrees, about 0.01 at 6.
        const float g = std::clamp(v * std::sin(rad) * std::sin(rad), 0.0f, 100.0f);
        if (key < 0) left += g;
        if (key > 0) right += g;
        // The fourth power favours walls nearly straight ahead or behind: the weight is about 0.17
        // at 50 degrees. Closeness falls from 1 at contact to 0 at 10 m.
        const float c4 = std::pow(std::cos(rad), 4.0f);
        (m < 90.0f ? front : back) += c4 * closeness;
    }
    float p = (left / (n - 1.0f)) * (right / (n - 1.0f));
    if (p > 0.035f) p = (p - 0.2f * (p - 0.035f)) * 0.9f;
    // The product is zero unless both sides show aversion, so this measures a narrow passage: p =
    // 0.018 gives 0.5, which cuts the turn to 60 %.
    const float narrow = std::clamp((p - 0.001f) / (0.035f - 0.001f), 0.0f, 1.0f);
    const float fc = Sensor_Tools::More(frontCos / (2.0f * n), 2.0f);
    const float turn = Sensor_Tools::More(side / (n - 2.0f), 1.8f) * Sensor_Tools::More(total / n, 2.0f) * fc * 3.0f *
                       (1.0f - 0.8f * narrow);
    const float stuck = 2.0f * front / n;
    const float backToWall = 2.0f * back / n;
    // Starting at 0 with a steady target of 1, a desire goes 0.7, 0.91, 0.973.
    const auto ease = [](float& field, float target) { field += 0.7f * (target - field); };
    ease(desire_Radar_Wall_Turn, turn);
    ease(desire_Radar_Wall_Drift, fc);
    ease(desire_Radar_Wall_Brake, fc);
    ease(desire_Radar_Wall_Stuck, stuck);
    ease(desire_MyBackToWall, backToWall);
}

SensorAnalyser::Desires SensorAnalyser::Current() const {
    return {desire_Radar_Wall_Turn, desire_Radar_Wall_Drift, desire_Radar_Wall_Brake, desire_Radar_Wall_Stuck,
            desire_MyBackToWall};
}
