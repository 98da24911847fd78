// A fan of ray casts around the object's forward direction, encoded as observations.
//
// Rays: 2 * raysPerDirection + 1 of them, spread evenly in the object's horizontal plane from
// -maxRayDegrees (left) to +maxRayDegrees (right). Ray 0 points straight ahead; rays 2k - 1 and
// 2k are the k-th to the left and to the right. A ray starts startVerticalOffset above the object
// (metres, along its up) and ends rayLength ahead, endVerticalOffset above.
//
// Encoding, per ray in that order, detectableTags.size() + 2 values:
//   one value per detectable tag: 1 when the ray hit an object with that tag, else 0;
//   1 when the ray hit nothing, else 0;
//   the hit distance as a fraction of the ray's length (1 when nothing was hit).
// A hit on an object of another tag gives all tag values 0, the miss flag 0 and its fraction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RayCaster;

class RayPerceptionSensor : public Component {
public:
    std::string sensorName = "RayPerceptionSensor";
    std::vector<std::string> detectableTags;
    int raysPerDirection = 3;
    float maxRayDegrees = 70.0f;  // degrees either side of forward
    float rayLength = 20.0f;      // metres
    uint32_t rayLayerMask = 0xFFFFFFFFu;
    float startVerticalOffset = 0.0f;  // metres
    float endVerticalOffset = 0.0f;    // metres

    int rayCount() const { return 2 * (raysPerDirection < 0 ? 0 : raysPerDirection) + 1; }
    int observationSize() const { return rayCount() * (static_cast<int>(detectableTags.size()) + 2); }
    // The yaw of ray `index` from forward, degrees (positive to the right).
    float rayAngleDegrees(int index) const;

    // Casts every ray and appends its encoding; a null caster makes every ray a miss.
    void encode(RayCaster* caster, std::vector<float>& out) const;
};

}  // namespace engine
