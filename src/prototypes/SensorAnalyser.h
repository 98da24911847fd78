// The rule-based driver's wall radar: 44 rays round the car at the sector middles, tilted 2 degrees
// up, against "WallPhysical"; their aversions become smoothed desires to turn, drift, brake,
// recover from being stuck and back away from a wall behind.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "prototypes/Sensor_Tools.h"

namespace engine {
class Transform;
}
class VehicleBaseControl;

class SensorAnalyser {
public:
    using RaycastResult = SensorRaycastResult;
    struct Desires {
        float desire_Turn_Wall = 0.0f;
        float desire_Drift_Wall = 0.0f;
        float desire_Brake_Wall = 0.0f;
        float desire_Stuck_Wall = 0.0f;
        float desire_MyBackToWall = 0.0f;
    };

    // Degrees: 0, 6, 12, 18, every 8 from 26 to 154, then 168 and 180.
    static const std::array<float, 23>& sectorMiddles();
    static constexpr float kRayLength_m = 200.0f;
    static constexpr float kBackRayLength_m = 50.0f;
    static constexpr float kTiltUp_DEG = 2.0f;

    uint32_t layerMask_WallPhysical = 0, layerMask_WallKI = 0, layerMask_Enemy = 0, layerMask_Player = 0;
    std::map<int, RaycastResult> raycasts_Wall;
    float desire_Radar_Wall_Turn = 0.0f, desire_Radar_Wall_Drift = 0.0f, desire_Radar_Wall_Brake = 0.0f,
          desire_Radar_Wall_Stuck = 0.0f, desire_MyBackToWall = 0.0f;

    Desires Analyse(VehicleBaseControl& car);
    std::map<int, RaycastResult> Raycasts_Wall(VehicleBaseControl& car) const;
    static RaycastResult Raycast(const engine::Transform& transform, uint32_t layerMask, const glm::vec3& offset,
                                 const glm::vec3& direction, float maxDistance, float angle);
    // The local direction (before the tilt) and length of the ray of a key (-21..22).
    static glm::vec3 RayDirection(int key);
    static float RayLength(int key);
    // The signed sector angle of a key.
    static float SectorAngle(int key);
    // Folds the current rays into the five desires, each moving 70 % of the way to its new value.
    void Calc_DesireWalls2();
    Desires Current() const;
};
