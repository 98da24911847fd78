// Puts a car model's visible parts (chassis, combined model, brake lights, wheels or propeller)
// into a "VisibleVehicle" object and paints them, as the vehicle assembly does, so tests can look
// at real cars without assembling a whole racing car.
#pragma once

#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/VehicleAssets.h"
#include "vehicles/VehicleCage.h"

namespace testsupport {

struct CarModelParts {
    engine::SceneObject* chassis = nullptr;
    engine::SceneObject* total = nullptr;
    engine::SceneObject* lights = nullptr;
    engine::SceneObject* propellor = nullptr;
    engine::SceneObject* wheels[4] = {nullptr, nullptr, nullptr, nullptr};  // FL, FR, RL, RR
};

inline void paintRenderer(engine::SceneObject* object, const std::shared_ptr<engine::Material>& paint) {
    if (!object) return;
    if (auto* r = object->getComponentInChildren<engine::MeshRenderer>(true)) r->setSharedMaterial(paint);
}

// The full-detail look: chassis and wheels shown, the combined model built but switched off.
inline CarModelParts addCarModelParts(engine::SceneObject& visible, const std::string& internalName,
                                      const std::string& paintName) {
    const std::string folder = "Vehicles/Models/" + internalName;
    CarModelParts parts;
    parts.chassis = &engine::Resources::instantiate(folder + "/Chassis", {}, {1, 0, 0, 0}, &visible);
    parts.chassis->transform().setLocalPosition(glm::vec3(0.0f));
    parts.total = &engine::Resources::instantiate(folder + "/TotalP", {}, {1, 0, 0, 0}, &visible);
    parts.total->transform().setLocalPosition(glm::vec3(0.0f));
    parts.total->setActive(false);
    parts.lights = &engine::Resources::instantiate(folder + "/Lights_R", {}, {1, 0, 0, 0}, parts.chassis);
    parts.lights->transform().setLocalPosition(glm::vec3(0.0f));
    parts.lights->setActive(false);  // lit only while braking

    const auto paint = engine::MaterialAsset::load(folder + "/Materials/" + paintName);
    parts.chassis->getComponent<engine::MeshRenderer>()->setSharedMaterial(paint);
    for (const char* lod : {"Total_LOD0", "Total_LOD1", "Total_LOD2"}) paintRenderer(parts.total->findChild(lod), paint);
    auto wheelPaint = paint;
    if (paintName == "Silver" || paintName == "Gold")
        if (auto metal = engine::MaterialAsset::tryLoad(folder + "/Materials/" + paintName + "_Wheels")) wheelPaint = metal;

    if (engine::Resources::hasTemplate(folder + "/Propellor")) {
        auto& container = engine::Engine::current().createObject("PropellorContainer", &visible);
        container.transform().setLocalPosition(VehicleCage::kPropellorHubPosition);
        parts.propellor = &engine::Resources::instantiate(folder + "/Propellor", {}, {1, 0, 0, 0}, &container);
        parts.propellor->transform().setLocalPosition(glm::vec3(0.0f));
        paintRenderer(parts.propellor, wheelPaint);
    }
    if (!engine::Resources::hasTemplate(folder + "/Wheel_F")) return parts;
    const auto w = VehicleAssets::LoadParamsWheelPositions(folder + "/ParamsWheelPositions", "no wheel positions");
    const glm::vec3 at[4] = {{-w.xFront, w.wheelRadiusFront, w.zFront}, {w.xFront, w.wheelRadiusFront, w.zFront},
                             {-w.xRear, w.wheelRadiusRear, w.zRear}, {w.xRear, w.wheelRadiusRear, w.zRear}};
    const glm::quat turned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    for (int i = 0; i < 4; ++i) {
        auto& pivot = engine::Engine::current().createObject("WheelPivot", &visible);
        pivot.transform().setLocalPosition(at[i]);
        // The right-hand wheels are the left-hand ones turned round, outer face outward.
        if (i % 2 == 1) pivot.transform().setLocalRotation(turned);
        parts.wheels[i] = &engine::Resources::instantiate(folder + (i < 2 ? "/Wheel_F" : "/Wheel_R"), {}, {1, 0, 0, 0}, &pivot);
        parts.wheels[i]->transform().setLocalPosition(glm::vec3(0.0f));
        parts.wheels[i]->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        paintRenderer(parts.wheels[i], wheelPaint);
    }
    return parts;
}

}  // namespace testsupport
