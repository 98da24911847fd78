#include "vehicles/VehicleCage.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/CollisionDetector.h"

namespace VehicleCage {
namespace {

engine::SceneObject& child(engine::SceneObject& parent, const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    auto& object = engine::Engine::current().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    return object;
}

}  // namespace

void Build(engine::SceneObject& root) {
    auto& visible = child(root, "VisibleVehicle");
    // Wheel pivots and emitter anchors get their final places from the model's assets at set-up.
    for (const char* name : {"WheelContainerFrontLeft", "WheelContainerFrontRight", "WheelContainerRearLeft",
                             "WheelContainerRearRight", "PropellorContainer", "SmokeEmitter0", "SmokeEmitter1",
                             "SmokeEmitter0GrassFront", "SmokeEmitter1GrassFront", "SmokeEmitter0GrassRear",
                             "SmokeEmitter1GrassRear", "BoostEmitter0", "BoostEmitter1", "ExplosionEmitter"})
        child(visible, name);

    auto& physics = child(root, "PhysicsModel");
    physics.setTag(kVehicleTag);
    // Frictionless: grip is the driving model's business, not the contact solver's.
    engine::PhysicMaterial frictionless;
    frictionless.friction = 0.0f;
    frictionless.frictionCombine = engine::MaterialCombine::Minimum;
    for (int i = 0; i < 2; ++i) {
        auto& capsule = physics.addComponent<engine::CapsuleCollider>();
        capsule.setDirection(2);
        capsule.setMaterial(frictionless);
    }
    for (int i = 0; i < 2; ++i) physics.addComponent<engine::BoxCollider>().setMaterial(frictionless);
    auto& body = physics.addComponent<engine::RigidBody>();
    body.setSleepingAllowed(false);
    body.setContinuousCollision(true);
    body.setAngularDrag(0.05f);
    physics.addComponent<CollisionDetector>();
}

void registerVehicleCage() { engine::Resources::registerTemplate(kTemplatePath, Build); }

}  // namespace VehicleCage
