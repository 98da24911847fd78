// A racing car whose physics state the test writes instead of the driving model (its fixed
// step does nothing and its input is whatever the test puts in), with the race camera's rig
// beside it. For the per-frame visuals and the race camera.
#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "support/VehicleFixture.h"
#include "vehicles/CameraRig.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"

namespace testsupport {

class StagedCar : public VehicleBaseControl {
public:
    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void FetchInput() override {}
    void RunFixedUpdate() override {}
};

class StagedCarFixture : public VehicleFixture {
protected:
    StagedCarFixture() = default;
    // Cars from another assets folder, of the model folder `internalName` there.
    StagedCarFixture(std::filesystem::path assets, std::string internalName)
        : VehicleFixture(std::move(assets)), internalName_(std::move(internalName)) {}

    // A set-up car at rest at a pose, its body floating (no gravity) wherever the test puts it;
    // dressed with chassis, combined model, lights, wheels and emitters as the assembly leaves it.
    StagedCar& stagedCar(const glm::vec3& position = glm::vec3(0.0f), float yaw_DEG = 0.0f,
                         VehicleDatabase::AvailableVehicles model = VehicleDatabase::AvailableVehicles::CompactRallyCar) {
        StagedCar& c = car<StagedCar>(internalName_, position, engine::math::fromEuler(0.0f, yaw_DEG, 0.0f));
        c.vehicleModel = model;
        dress(c);
        engine().runFrame();  // set-up
        c.rigidbody->setUseGravity(false);
        // The set-up frame's step already let it fall a little.
        c.rigidbody->teleport(position, c.rigidbody->rotation(), glm::vec3(0.0f), glm::vec3(0.0f));
        c.transform().setPositionAndRotation(position, c.rigidbody->rotation());
        c.physicsState.wheelContacts.completeContact = true;
        c.physicsState.wheelContacts.anyContact = true;
        return c;
    }

    // Moves the physics body and writes what the driving model would report of it.
    static void place(StagedCar& c, const glm::vec3& position, float yaw_DEG, const glm::vec3& velocity = glm::vec3(0.0f)) {
        const glm::quat rotation = engine::math::fromEuler(0.0f, yaw_DEG, 0.0f);
        c.rigidbody->teleport(position, rotation, glm::vec3(0.0f), glm::vec3(0.0f));
        auto& s = c.physicsState;
        s.velocity_meanRecent = velocity;
        s.velocity_TotalMagnitude = glm::length(velocity);
        s.velocity_local = glm::inverse(rotation) * velocity;
    }

    void dress(StagedCar& c) {
        engine::SceneObject& visible = *c.visibleVehicle;
        c.chassisGO = &engine().createObject("Chassis", &visible);
        c.totalGO = &engine().createObject("Total", &visible);
        c.lightsRear = &engine().createObject("LightsR", c.chassisGO);
        c.lightsRear->setActive(false);
        const auto container = [&](const char* name) { return visible.findChild(name); };
        c.SetWheelContainer(container("WheelContainerFrontLeft"), container("WheelContainerFrontRight"),
                            container("WheelContainerRearLeft"), container("WheelContainerRearRight"));
        const auto wheel = [&](engine::SceneObject* pivot) { return &engine().createObject("Wheel", pivot); };
        if (c.vehicleModel == VehicleDatabase::AvailableVehicles::Airplane)
            c.SetPropellor(container("PropellorContainer"), &engine().createObject("Propellor", c.chassisGO));
        else if (c.vehicleModel != VehicleDatabase::AvailableVehicles::LevitatingCar)
            c.SetActualWheels(wheel(c.wheelContainerFL), wheel(c.wheelContainerFR), wheel(c.wheelContainerRL),
                              wheel(c.wheelContainerRR));
        const auto emitter = [&](const char* name) {
            engine::SceneObject* o = container(name);
            auto& e = o->addComponent<engine::ParticleEmitter>();
            e.playOnStart = false;
            return o;
        };
        c.smokeDrift_L = emitter("SmokeEmitter0");
        c.smokeDrift_R = emitter("SmokeEmitter1");
        c.smokeGrass_FL = emitter("SmokeEmitter0GrassFront");
        c.smokeGrass_FR = emitter("SmokeEmitter1GrassFront");
        c.smokeGrass_RL = emitter("SmokeEmitter0GrassRear");
        c.smokeGrass_RR = emitter("SmokeEmitter1GrassRear");
        c.boostOutlet_L = emitter("BoostEmitter0");
        c.boostOutlet_R = emitter("BoostEmitter1");
    }

    MainCameraControl& cameraRig(const glm::vec3& position = glm::vec3(0.0f, 30.0f, -40.0f)) {
        auto& object = engine().createObject(MainCameraControl::kObjectName);
        object.transform().setPosition(position);
        return CameraRig::Build(object);
    }

    void frames(int count) { engine().runFrames(count); }

private:
    std::string internalName_ = "test_car";
};

}  // namespace testsupport
