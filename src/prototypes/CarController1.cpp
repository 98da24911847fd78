/*
 * Collects four wheels by name when created, then drives them from the keys on each physics step:
 * torque and steering go into the colliders, and the resulting pose is copied to the models. A
 * wheel whose collider does not resolve is skipped; one without a model still drives.
 */
#include "prototypes/CarController1.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "prototypes/EarlierKeys.h"

void CarController1::onCreate() {
    body_ = object().getComponent<engine::RigidBody>();
    // A centre of mass below the body's origin makes the car harder to tip over.
    if (body_ != nullptr) body_->setCenterOfMass({0.0f, -0.3f, 0.0f});
    engine::SceneObject* models = engine().findIncludingInactive("WheelModels");
    engine::SceneObject* colliders = engine().findIncludingInactive("WheelColliders");
    if (models == nullptr || colliders == nullptr) {
        engine::Log::warning("CarController1 on \"{}\": no \"WheelModels\" or \"WheelColliders\" in the scene",
                             object().name());
        return;
    }
    // The order matters: the first two rows become the front axle through i < 2 below.
    const char* names[][2] = {{"wheel_fl", "wc_fl"}, {"wheel_fr", "wc_fr"}, {"wheel_rl", "wc_rl"}, {"wheel_rr", "wc_rr"}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* model = models->findChild(names[i][0]);
        engine::SceneObject* collider = colliders->findChild(names[i][1]);
        Wheel w;
        if (model) w.model = model->ref();
        if (collider) w.collider = engine::ComponentRef<engine::WheelCollider>(collider->getComponent<engine::WheelCollider>());
        w.axel = i < 2 ? Axel::FRONT : Axel::REAR;
        wheels.push_back(w);
    }
}

void CarController1::onFixedStep() {
    // W wins over S, and A over D, when both are held.
    const float torque = EarlierKeys::held(engine::Key::W) ? 1.0f : EarlierKeys::held(engine::Key::S) ? -1.0f : 0.0f;
    const float steer = EarlierKeys::held(engine::Key::A) ? -3.0f : EarlierKeys::held(engine::Key::D) ? 3.0f : 0.0f;
    for (Wheel& w : wheels) {
        engine::WheelCollider* c = w.collider.get();
        if (c == nullptr) continue;
        c->motorTorque = torque;
        // Halves the remaining difference on each step: from 0 toward 3 the angle goes 1.5, 2.25,
        // 2.625.
        if (w.axel == Axel::FRONT) c->steerAngle += (steer - c->steerAngle) * 0.5f;
        if (engine::SceneObject* model = w.model.get()) {
            glm::vec3 position;
            glm::quat rotation;
            c->GetWorldPose(position, rotation);
            model->transform().setPositionAndRotation(position, rotation);
        }
    }
}
