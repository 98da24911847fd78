/*
 * Casts a fan of rays from the object's transform and turns each into a fixed-size block of
 * floats. encode asks rayAngleDegrees for a ray's yaw, builds the ray in the object's frame,
 * rotates it into the world and appends its block, so blocks follow ray order.
 */
#include "engine/ml/RayPerceptionSensor.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ml/RayCaster.h"

namespace engine {

float RayPerceptionSensor::rayAngleDegrees(int index) const {
    if (index <= 0 || raysPerDirection <= 0) return 0.0f;
    const float step = maxRayDegrees / static_cast<float>(raysPerDirection);
    // Indices 3 and 4 both give k = 2; with the default step of 70 / 3 they become about -46.7 and
    // +46.7 degrees.
    const int k = (index + 1) / 2;
    return (index % 2 == 1 ? -1.0f : 1.0f) * step * static_cast<float>(k);
}

void RayPerceptionSensor::encode(RayCaster* caster, std::vector<float>& out) const {
    const Transform& t = transform();
    const glm::vec3 position = t.position();
    const glm::vec3 up = t.up();
    const int tags = static_cast<int>(detectableTags.size());
    for (int r = 0; r < rayCount(); ++r) {
        const float yaw = glm::radians(rayAngleDegrees(r));
        // Yaw from +z toward +x, in the object's own frame.
        const glm::vec3 local(std::sin(yaw) * rayLength, endVerticalOffset - startVerticalOffset, std::cos(yaw) * rayLength);
        // The start already holds startVerticalOffset, so the local y above is only the difference
        // between the offsets.
        const glm::vec3 start = position + up * startVerticalOffset;
        const glm::vec3 delta = t.rotation() * local;
        const float length = glm::length(delta);
        std::optional<RayCastHit> hit;
        // A ray of almost no length has no direction to normalise, so it counts as a miss.
        if (caster && length > 1e-6f) hit = caster->castRay(start, delta / length, length, rayLayerMask);

        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(tags) + 2, 0.0f);
        if (!hit) {
            out[at + static_cast<size_t>(tags)] = 1.0f;
            out[at + static_cast<size_t>(tags) + 1] = 1.0f;
            continue;
        }
        for (int i = 0; i < tags; ++i)
            if (hit->tag == detectableTags[static_cast<size_t>(i)]) {
                out[at + static_cast<size_t>(i)] = 1.0f;
                // A tag listed twice sets only its first slot.
                break;
            }
        out[at + static_cast<size_t>(tags) + 1] = length > 0.0f ? math::clamp01(hit->distance / length) : 1.0f;
    }
}

}  // namespace engine
