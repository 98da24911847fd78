#include "vehicles/VehicleCage.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "vehicles/CollisionDetector.h"

namespace VehicleCage {
namespace {

engine::SceneObject& child(engine::SceneObject& parent, const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    auto& object = engine::Engine::current().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    return object;
}

// The emitters stay silent until the car's visuals set their rates and play them; the looks
// (sizes in metres, lifetimes in seconds, speeds in m/s) are the cage's own.
engine::ParticleEmitter& emitter(engine::SceneObject& parent, const char* name, glm::vec3 direction) {
    auto& object = child(parent, name);
    object.transform().setLocalRotation(engine::math::lookRotation(direction));
    auto& e = object.addComponent<engine::ParticleEmitter>();
    e.playOnStart = false;
    e.ratePerSecond = 0.0f;
    e.ratePerMetre = 0.0f;
    return e;
}

void driftSmoke(engine::ParticleEmitter& e) {
    e.lifetime = 1.6f;
    e.speed = 1.2f;
    e.spreadDegrees = 40.0f;
    e.startSize = 0.5f;
    e.endSize = 2.4f;
    e.startColour = {0.92f, 0.92f, 0.92f, 0.7f};
    e.endColour = {0.85f, 0.85f, 0.85f, 0.0f};
    e.gravity = {0.0f, 0.5f, 0.0f};
    e.drag = 1.5f;
    e.maxParticles = 200;
}

// Light grey: the grass or sand smoke material tints it.
void offroadDust(engine::ParticleEmitter& e) {
    e.lifetime = 1.0f;
    e.speed = 1.5f;
    e.spreadDegrees = 50.0f;
    e.startSize = 0.3f;
    e.endSize = 1.4f;
    e.startColour = {0.95f, 0.95f, 0.95f, 0.6f};
    e.endColour = {0.9f, 0.9f, 0.9f, 0.0f};
    e.gravity = {0.0f, -1.0f, 0.0f};
    e.drag = 2.0f;
    e.maxParticles = 150;
}

void boostFlame(engine::ParticleEmitter& e) {
    e.lifetime = 0.25f;
    e.speed = 6.0f;
    e.spreadDegrees = 8.0f;
    e.startSize = 0.35f;
    e.endSize = 0.1f;
    e.startColour = {1.0f, 0.8f, 0.35f, 1.0f};
    e.endColour = {1.0f, 0.25f, 0.05f, 0.0f};
    e.maxParticles = 120;
}

// Played as a burst: emit(n) when the car blows up.
void explosion(engine::ParticleEmitter& e) {
    e.lifetime = 1.2f;
    e.speed = 5.0f;
    e.spreadDegrees = 180.0f;
    e.startSize = 1.0f;
    e.endSize = 3.5f;
    e.startColour = {1.0f, 0.6f, 0.2f, 1.0f};
    e.endColour = {0.3f, 0.3f, 0.3f, 0.0f};
    e.gravity = {0.0f, 1.0f, 0.0f};
    e.drag = 2.5f;
    e.maxParticles = 120;
}

// A soft dark patch on the ground under the car, so it sits on the road instead of floating over
// it: an octagon, darkest in the middle and fading toward its rim (metres, car axes).
std::shared_ptr<engine::Mesh> shadowMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        constexpr float kHalfWidth_m = 1.25f, kHalfLength_m = 2.3f, kLift_m = 0.06f;
        auto m = std::make_shared<engine::Mesh>();
        m->name = "VehicleShadow";
        engine::Vertex centre;
        centre.position = {0.0f, kLift_m, 0.0f};
        centre.colour = {0, 0, 0, 170};
        m->vertices.push_back(centre);
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
            engine::Vertex rim;
            rim.position = {std::sin(a) * kHalfWidth_m, kLift_m, std::cos(a) * kHalfLength_m};
            rim.colour = {0, 0, 0, 40};
            m->vertices.push_back(rim);
        }
        // Seen from above, our fronts run clockwise.
        for (uint32_t i = 0; i < 8; ++i) m->indices.insert(m->indices.end(), {0u, 1u + i, 1u + (i + 1) % 8});
        m->finish();
        return m;
    }();
    return mesh;
}

std::shared_ptr<engine::Material> shadowMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>();
        m->colour = {1.0f, 1.0f, 1.0f, 0.99f};  // below 1: drawn with the see-through things, after the road
        m->lit = false;
        return m;
    }();
    return material;
}

}  // namespace

void Build(engine::SceneObject& root) {
    auto& visible = child(root, "VisibleVehicle");
    // Wheel pivots and emitter anchors get their final places from the model's assets at set-up.
    for (const char* name : {"WheelContainerFrontLeft", "WheelContainerFrontRight", "WheelContainerRearLeft",
                             "WheelContainerRearRight"})
        child(visible, name);
    // The right-hand pivots are turned half round, so one wheel mesh serves both sides and the
    // right wheels spin about their own left (the front one is re-turned with the steering each frame).
    for (const char* name : {"WheelContainerFrontRight", "WheelContainerRearRight"})
        visible.findChild(name)->transform().setLocalRotation(engine::math::fromEuler(0.0f, 180.0f, 0.0f));
    child(visible, "PropellorContainer", kPropellorHubPosition);
    const glm::vec3 up(0.0f, 1.0f, 0.0f), upAndBack(0.0f, 1.0f, -1.0f), back(0.0f, 0.0f, -1.0f);
    for (const char* name : {"SmokeEmitter0", "SmokeEmitter1"}) driftSmoke(emitter(visible, name, upAndBack));
    for (const char* name : {"SmokeEmitter0GrassFront", "SmokeEmitter1GrassFront", "SmokeEmitter0GrassRear",
                             "SmokeEmitter1GrassRear"})
        offroadDust(emitter(visible, name, upAndBack));
    for (const char* name : {"BoostEmitter0", "BoostEmitter1"}) boostFlame(emitter(visible, name, back));
    explosion(emitter(visible, "ExplosionEmitter", up));
    child(visible, "Shadow").addComponent<engine::MeshRenderer>(shadowMesh(), shadowMaterial());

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
