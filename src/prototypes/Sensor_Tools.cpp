/*
 * Rates one wall-radar ray: distance, speed, ray angle and wall angle each become a factor, the
 * signed power function bends each, and half their product is clamped.
 */
#include "prototypes/Sensor_Tools.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Angles.h"
#include "engine/math/Constants.h"

float Sensor_Tools::More(float value, float factor) {
    const float v = std::pow(std::abs(value) + 1.0f, factor) - 1.0f;
    return value < 0.0f ? -v : v;
}

float Sensor_Tools::CalcAversion_Wall(const SensorRaycastResult& r, const glm::vec3& vehicleForward, float speed) {
    if (!r.hit) return 0.0f;
    const float d = r.hitInfo.distance;
    // Up to 4 m the logarithm would be of zero or less; under 5 m the wall counts in full.
    const float a = d < 5.0f ? 1.0f : std::clamp(1.0f - 0.18f * std::log(d - 4.0f), 0.0f, 1.0f);
    // Falls evenly with the ray's angle: straight ahead gives 1 - 5/150 = 0.967, 145 degrees or
    // more to either side gives 0.
    const float b = std::clamp(1.0f - (std::abs(r.angle) + 5.0f) / 150.0f, 0.0f, 1.0f);
    const float phi = engine::math::signedAngle(vehicleForward, r.hitInfo.normal, engine::math::kUp) / 180.0f;
    const float s = (speed + 20.0f) / 50.0f;
    return std::clamp(0.5f * More(a, 2.0f) * More(s, 1.4f) * More(b, 1.3f) * More(std::abs(phi), 1.2f), 0.0f, 5.0f);
}
