// A racing car whose physics state the test writes instead of the driving model (its fixed
// step does nothing and its input is whatever the test puts in), with the race camera's rig
// beside it. For the per-frame visuals and the race camera.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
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
    // A set-up car at rest at a pose, its body floating (no gravity) wherever the test puts it.
    StagedCar& stagedCar(const glm::vec3& position = glm::vec3(0.0f), float yaw_DEG = 0.0f) {
        StagedCar& c = car<StagedCar>("test_car", position, engine::math::fromEuler(0.0f, yaw_DEG, 0.0f));
        engine().runFrame();  // set-up
        c.rigidbody->setUseGravity(false);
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

    MainCameraControl& cameraRig(const glm::vec3& position = glm::vec3(0.0f, 30.0f, -40.0f)) {
        auto& object = engine().createObject(MainCameraControl::kObjectName);
        object.transform().setPosition(position);
        return CameraRig::Build(object);
    }

    void frames(int count) { engine().runFrames(count); }
};

}  // namespace testsupport
