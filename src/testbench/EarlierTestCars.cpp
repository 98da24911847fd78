/*
 * Builds box cars in code and registers them as templates, so that a scene can instantiate them by
 * path. Each template is a function that fills the root it is given. The two wheel cars share
 * wheelCar and differ just in their child names, by which wheels are looked up; the character car
 * gets the same shell without a rigid body or colliders.
 */
#include "testbench/EarlierTestCars.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

namespace testbench {
namespace {

constexpr float kWheelTop_m = 0.55f;  // suspension tops above the pivot; at rest the wheels touch y = 0
// Half distances from the car's middle: the wheels are 1.7 m apart across and 2.7 m along.
constexpr float kTrack_m = 0.85f, kAxle_m = 1.35f;

void boxModel(engine::SceneObject& parent, const std::string& name, glm::vec3 size, glm::vec3 at, glm::vec4 colour) {
    auto& o = parent.engine().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<engine::MeshRenderer>(engine::makeBox(size), engine::Material::make(colour));
}

// Visuals alone, without colliders. The boxes stack: the chassis spans 0.45 to 1.05 m and the
// cabin 1.05 to 1.55 m.
void shell(engine::SceneObject& root) {
    auto& body = root.engine().createObject("Body", &root);
    boxModel(body, "Chassis", {1.8f, 0.6f, 4.0f}, {0, 0.75f, 0}, {0.85f, 0.35f, 0.1f, 1});
    boxModel(body, "Cabin", {1.5f, 0.5f, 2.0f}, {0, 1.3f, -0.3f}, {0.2f, 0.25f, 0.3f, 1});
}

// Both arrays run front left, front right, rear left, rear right, which must match the order of
// places in wheelCar.
struct WheelNames {
    const char* holderModels;
    const char* holderColliders;
    const char* models[4];
    const char* colliders[4];
};

void wheelCar(engine::SceneObject& root, const WheelNames& names) {
    engine::Log::info("{}: a hand-set box test car", root.name());
    auto& rb = root.addComponent<engine::RigidBody>();
    rb.setMass(1500.0f);
    // Keeps the body simulated at a standstill, so that it is awake when a controller first drives
    // the wheels.
    rb.setSleepingAllowed(false);
    // Matches the chassis box, whose underside at 0.45 m stays clear of flat ground and leaves the
    // wheels to carry the car.
    root.addComponent<engine::BoxCollider>(glm::vec3(1.8f, 0.6f, 4.0f), glm::vec3(0, 0.75f, 0));
    shell(root);
    auto& models = root.engine().createObject(names.holderModels, &root);
    auto& colliders = root.engine().createObject(names.holderColliders, &root);
    const glm::vec3 places[] = {{-kTrack_m, 0, kAxle_m}, {kTrack_m, 0, kAxle_m}, {-kTrack_m, 0, -kAxle_m}, {kTrack_m, 0, -kAxle_m}};
    for (int i = 0; i < 4; ++i) {
        // The centre at 0.35 m is half the 0.7 m height, so the model touches y = 0.
        boxModel(models, names.models[i], {0.3f, 0.7f, 0.7f}, places[i] + glm::vec3(0, 0.35f, 0), {0.1f, 0.1f, 0.1f, 1});
        auto& w = root.engine().createObject(names.colliders[i], &colliders);
        w.transform().setLocalPosition(places[i] + glm::vec3(0, kWheelTop_m, 0));
        w.addComponent<engine::WheelCollider>();
    }
}

}  // namespace

void registerEarlierTestCars() {
    // One check serves all three templates, as they are registered together.
    if (engine::Resources::hasTemplate(kEarlierWheelCar)) return;
    engine::Resources::registerTemplate(kEarlierWheelCar, [](engine::SceneObject& root) {
        wheelCar(root, {"WheelMeshes",
                        "WheelColliders",
                        {"WheelFrontLeftContainer", "WheelFrontRightContainer", "WheelRearLeftContainer",
                         "WheelRearRightContainer"},
                        {"WheelFrontLeftCollider", "WheelFrontRightCollider", "WheelRearLeftCollider",
                         "WheelRearRightCollider"}});
    });
    engine::Resources::registerTemplate(kEarlierWheelCar1, [](engine::SceneObject& root) {
        wheelCar(root, {"WheelModels",
                        "WheelColliders",
                        {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"},
                        {"wc_fl", "wc_fr", "wc_rl", "wc_rr"}});
    });
    // No rigid body or colliders here; a scene adds what its controller needs.
    engine::Resources::registerTemplate(kEarlierCharacterCar, [](engine::SceneObject& root) {
        engine::Log::info("{}: a hand-set box test car", root.name());
        shell(root);
        const glm::vec3 places[] = {{-kTrack_m, 0.35f, kAxle_m}, {kTrack_m, 0.35f, kAxle_m}, {-kTrack_m, 0.35f, -kAxle_m},
                                    {kTrack_m, 0.35f, -kAxle_m}};
        for (int i = 0; i < 4; ++i)
            boxModel(root, "Wheel" + std::to_string(i), {0.3f, 0.7f, 0.7f}, places[i], {0.1f, 0.1f, 0.1f, 1});
    });
}

}  // namespace testbench
