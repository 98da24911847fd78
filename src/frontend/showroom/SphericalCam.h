// The showroom camera's slow orbit about the world's vertical axis, keeping its distance and
// height and looking at the stage; the car labels turn with it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VehicleShworoomTextController;

class SphericalCam : public engine::Component {
public:
    glm::vec3 target{0.0f};
    float alphaChangeRate = 0.1f;  // radians per second: one orbit in about 63 s
    float alpha = 0.0f;            // radians
    engine::ComponentRef<VehicleShworoomTextController> _vehicleShworoomTextController;

    void onLateFrame() override;
};
