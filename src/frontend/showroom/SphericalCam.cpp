/*
 * Advances the orbit angle by frame time and rebuilds the camera's position from that angle and
 * the radius and height it already has.
 */
#include "frontend/showroom/SphericalCam.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "frontend/showroom/VehicleShworoomTextController.h"

void SphericalCam::onLateFrame() {
    alpha += engine().time().frameDeltaTime * alphaChangeRate;
    auto& t = object().transform();
    const glm::vec3 p = t.position();
    // The radius is read back from the position, so moving the camera changes its orbit.
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    const glm::vec3 eye(r * std::sin(alpha), p.y, r * std::cos(alpha));
    t.setPosition(eye);
    // With the eye on the target there is no direction to look along, so the old rotation stays.
    if (glm::length(target - eye) > 1e-4f) t.setRotation(engine::math::lookRotation(target - eye));
    if (_vehicleShworoomTextController)
        _vehicleShworoomTextController->SetRotationShare(alpha / (2.0f * 3.14159265358979f));
}
