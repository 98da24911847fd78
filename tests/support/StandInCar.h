// A racing car built without a model folder, for pictures and frame-rate figures of a race
// scene: the car cage with box meshes for body, combined model, lights and wheels, the cage's
// emitters as particle systems, and tuning given in code. Its physics state is whatever the
// caller writes (no driving model runs); its body floats where it is put.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleCage.h"

namespace testsupport {

class StandInCar : public VehicleBaseControl {
public:
    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void FetchInput() override {}
    void RunFixedUpdate() override {}

    // Moves the body and reports it as the driving model would; nothing before the car started.
    void place(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity) {
        if (!rigidbody) return;
        rigidbody->teleport(position, rotation, glm::vec3(0.0f), glm::vec3(0.0f));
        physicsState.velocity_meanRecent = velocity;
        physicsState.velocity_TotalMagnitude = glm::length(velocity);
        physicsState.velocity_local = glm::inverse(rotation) * velocity;
    }

protected:
    void SetupBasics() override {
        specsModified.maxSteeringAngle_DEG = 30.0f;
        specsModified.visualLeanAngle_Side_Max = 4.0f;
        specsModified.visualLeanAngle_Side_Activeness = 2.0f;
        specsModified.visualLeanAngle_Side_Inertia = 100.0f;
        specsModified.mass = 1200.0f;
        specsOriginal = specsModified;
        paramsCollider = {0.4f, 3.6f, 0.5f, 0.1f, 0.0f, 0.8f, 0.0f, 1.6f, 0.6f, 3.8f};
        paramsWheelPositions = {0.35f, 0.35f, 1.3f, -1.25f, 0.75f, 0.75f};
        cameraOffset = {-3.9f, 1.7f};
        LoadSmokeMaterials();
        SetupColliders();
        SetupParticleSourcePositions();
        rigidbody->setMass(specsModified.mass);
        rigidbody->setUseGravity(false);
        physicsState.wheelContacts.completeContact = true;
        physicsState.wheelContacts.anyContact = true;
    }
};

inline engine::SceneObject& standInPart(engine::SceneObject& parent, const char* name, const glm::vec3& size,
                                        const glm::vec3& position, glm::u8vec4 colour) {
    auto& part = engine::Engine::current().createObject(name, &parent);
    part.transform().setLocalPosition(position);
    part.addComponent<engine::MeshRenderer>(engine::makeBox(size, colour), engine::Material::make());
    return part;
}

// A car at a pose in the active scene, painted in `paint`.
inline StandInCar& spawnStandInCar(const glm::vec3& position, const glm::quat& rotation, glm::u8vec4 paint) {
    auto& engine = engine::Engine::current();
    auto& container = engine.createObject("VehicleContainer: stand_in");
    auto& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, position, rotation, &container);
    auto& car = cage.addComponent<StandInCar>();
    car.container = &container;
    car.visibleVehicle = cage.findChild("VisibleVehicle");
    auto& visible = *car.visibleVehicle;
    car.chassisGO = &standInPart(visible, "Chassis", {1.7f, 0.7f, 3.9f}, {0.0f, 0.7f, 0.0f}, paint);
    standInPart(*car.chassisGO, "Cabin", {1.4f, 0.5f, 1.8f}, {0.0f, 0.6f, -0.3f}, {40, 40, 50, 255});
    car.totalGO = &standInPart(visible, "Total", {1.7f, 1.2f, 3.9f}, {0.0f, 0.9f, 0.0f}, paint);
    car.totalGO->setActive(false);
    car.lightsRear = &standInPart(*car.chassisGO, "LightsR", {1.5f, 0.15f, 0.05f}, {0.0f, 0.1f, -1.97f}, {255, 30, 30, 255});
    car.lightsRear->setActive(false);
    const auto pivot = [&](const char* name) { return visible.findChild(name); };
    car.SetWheelContainer(pivot("WheelContainerFrontLeft"), pivot("WheelContainerFrontRight"),
                          pivot("WheelContainerRearLeft"), pivot("WheelContainerRearRight"));
    const auto wheel = [&](engine::SceneObject* at) {
        return &standInPart(*at, "Wheel", {0.3f, 0.7f, 0.7f}, glm::vec3(0.0f), {25, 25, 25, 255});
    };
    car.SetActualWheels(wheel(car.wheelContainerFL), wheel(car.wheelContainerFR), wheel(car.wheelContainerRL),
                        wheel(car.wheelContainerRR));
    const auto emitter = [&](const char* name, glm::vec4 colour) {
        engine::SceneObject* o = pivot(name);
        auto& e = o->addComponent<engine::ParticleEmitter>();
        e.playOnStart = false;
        e.lifetime = 1.2f;
        e.startColour = colour;
        e.endColour = glm::vec4(glm::vec3(colour), 0.0f);
        e.startSize = 0.4f;
        e.endSize = 1.6f;
        o->transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // backwards
        return o;
    };
    car.smokeDrift_L = emitter("SmokeEmitter0", {0.9f, 0.9f, 0.9f, 0.6f});
    car.smokeDrift_R = emitter("SmokeEmitter1", {0.9f, 0.9f, 0.9f, 0.6f});
    car.smokeGrass_FL = emitter("SmokeEmitter0GrassFront", {0.5f, 0.45f, 0.3f, 0.6f});
    car.smokeGrass_FR = emitter("SmokeEmitter1GrassFront", {0.5f, 0.45f, 0.3f, 0.6f});
    car.smokeGrass_RL = emitter("SmokeEmitter0GrassRear", {0.5f, 0.45f, 0.3f, 0.6f});
    car.smokeGrass_RR = emitter("SmokeEmitter1GrassRear", {0.5f, 0.45f, 0.3f, 0.6f});
    car.boostOutlet_L = emitter("BoostEmitter0", {1.0f, 0.6f, 0.1f, 0.9f});
    car.boostOutlet_R = emitter("BoostEmitter1", {1.0f, 0.6f, 0.1f, 0.9f});
    return car;
}

}  // namespace testsupport
