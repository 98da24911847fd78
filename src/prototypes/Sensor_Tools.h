// The wall radar's arithmetic: the aversion of one ray and the signed power function.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

// One ray of the radar: whether it hit, its signed angle (degrees, negative to the left), the hit
// and the aversion computed from it.
struct SensorRaycastResult {
    bool hit = false;
    float angle = 0.0f;
    engine::RaycastHit hitInfo;
    float aversion = 0.0f;
    SensorRaycastResult() = default;
    SensorRaycastResult(bool hit_, float angle_, const engine::RaycastHit& info, float aversion_)
        : hit(hit_), angle(angle_), hitInfo(info), aversion(aversion_) {}
};

class Sensor_Tools {
public:
    // 0 without a hit; else from the hit distance (full under 5 m, a log fall-off beyond), the
    // ray's angle, the wall's angle to the car and the speed, limited to 0..5.
    static float CalcAversion_Wall(const SensorRaycastResult& r, const glm::vec3& vehicleForward, float speed);
    // (|x| + 1)^f - 1 with the sign of x.
    static float More(float value, float factor);
};
