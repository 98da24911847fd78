/*
 * Holds the life cycle shared by both kinds of rocket. onStart detaches the physics body into the
 * container, takes the starting pose from it and then calls Initialise. Each physics step smooths
 * the body's velocities before the derived class runs its own step, and each frame moves the
 * visible rocket after the body using those smoothed values. After ShowExplosion the object lives
 * on for its effects until the age limit destroys it together with the container.
 */
#include "vehicles/FollowRocket_Base.h"

#include "core/Race.h"
#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "frontend/audio/MissileAudio.h"
#include "vehicles/Vehicle.h"

namespace {

// A car given through the race's interface is only followed when it is a real car component;
// anything else could not be checked for life.
Vehicle* asCheckedCar(RaceVehicle* car, const std::string& id, const char* role) {
    if (car == nullptr) return nullptr;
    auto* vehicle = dynamic_cast<Vehicle*>(car);
    if (vehicle == nullptr) engine::Log::error("rocket {}: the {} is no car of the scene; ignored", id, role);
    return vehicle;
}

}  // namespace

void FollowRocket_Base::SetSender(RaceVehicle* sender) {
    sender_ = asCheckedCar(sender, ID, "shooter");
    // Remembers that a shooter was really accepted, so SenderLost can tell a shooter that has gone
    // from one that was never given.
    senderSet_ = sender_.get() != nullptr;
}

void FollowRocket_Base::SetAim(RaceVehicle* aim) {
    aim_ = asCheckedCar(aim, ID, "aim");
    aimSet_ = aim_.get() != nullptr;
}

RaceVehicle* FollowRocket_Base::GetSender() const { return Sender(); }
void FollowRocket_Base::SetRaceController(RaceController* raceController) { raceController_ = raceController; }
Vehicle* FollowRocket_Base::Sender() const { return sender_.get(); }
Vehicle* FollowRocket_Base::Aim() const { return aim_.get(); }
RaceController* FollowRocket_Base::Controller() const { return raceController_.get(); }
engine::RigidBody* FollowRocket_Base::Body() const { return rigidBody_.get(); }

int64_t FollowRocket_Base::GameAge_ms() const {
    if (firstStep_ < 0) return 0;
    // The first step has age 0, and 50 steps later the age is 1000 ms.
    return (engine().time().fixedStepCount - firstStep_) * 20;
}

void FollowRocket_Base::onStart() {
    if (engine::SceneObject* o = object().findChild("ExplosionEmitter")) explosion_ = o->getComponent<engine::ParticleEmitter>();
    if (engine::SceneObject* o = object().findChild("SmokeEmitter")) smoke_ = o->getComponent<engine::ParticleEmitter>();
    if (engine::SceneObject* o = object().findChild("MissileAudio")) missileAudio_ = o->getComponent<MissileAudio>();
    engine::RigidBody* body = object().getComponentInChildren<engine::RigidBody>(true);
    rigidBody_ = body;
    if (body == nullptr) {
        engine::Log::error("rocket {}: its template has no physics body; removed", ID);
        if (engine::SceneObject* c = container.get()) c->destroy();
        object().destroy();
        return;
    }
    // The body flies free under the container; the visible rocket follows it.
    if (engine::SceneObject* c = container.get()) body->object().setParent(c, true);
    // Plan and visible rocket both start at the body's world pose, so the first step has no gap to
    // pull closed.
    pos = body->object().transform().position();
    rot = body->object().transform().rotation();
    transform().setPosition(pos);
    transform().setRotation(rot);
    Initialise();
}

void FollowRocket_Base::onFrame() {
    RunUpdate();
    engine::RigidBody* body = Body();
    if (body == nullptr) return;
    const float dt = engine().time().deltaTime();
    // Closes 40 % of the gap in a frame of 1/60 s; from about 0.042 s on the share is 1 and the
    // rocket lands on the body.
    const float f = engine::math::clamp01(dt * 0.4f * 60.0f);
    // Moving ahead by 90 % of the smoothed velocity first keeps the easing from trailing far
    // behind a fast body.
    const glm::vec3 ahead = transform().position() + velocity_meanRecent * dt * 0.9f;
    transform().setPosition(ahead + (body->position() - ahead) * f);
    // The smoothed angular velocity is read as degrees here, which keeps the turn ahead small.
    const glm::quat turned = transform().rotation() * engine::math::fromEuler(angularVelocity_meanRecent * dt * 0.9f);
    transform().setRotation(engine::math::slerpClamped(turned, body->rotation(), f));
}

void FollowRocket_Base::onFixedStep() {
    if (firstStep_ < 0) firstStep_ = engine().time().fixedStepCount;
    if (engine::RigidBody* body = Body()) {
        // 0.12 of the difference per step at 0.02 s.
        const float k = engine::math::clamp01(engine().time().fixedDeltaTime() * 0.1f * 60.0f);
        velocity_meanRecent += (body->velocity() - velocity_meanRecent) * k;
        angularVelocity_meanRecent += (body->angularVelocity() - angularVelocity_meanRecent) * k;
    }
    RunFixedUpdate();
    // With the default lifeTime of 6000 this comes true once the age passes 13000 ms.
    if (GameAge_ms() > lifeTime + kSelfRemovalAfterLife_ms) {
        if (engine::SceneObject* c = container.get()) c->destroy();
        object().destroy();
    }
}

void FollowRocket_Base::onDestroy() {
    // The race's table must never point at a rocket that is gone.
    if (RaceController* controller = Controller())
        if (Race* race = controller->currentRace(); race != nullptr && race->GetRocket(ID) == this) race->RemoveRocket(ID);
    // The body hangs under the container and not under this object, so it has to be removed
    // through the container.
    if (engine::SceneObject* c = container.get()) c->destroy();
}

void FollowRocket_Base::ShowExplosion(const glm::vec3& driftVelocity) {
    explosionSpeed = driftVelocity;
    alreadyExploded = true;
    useAfterExplosionDynamics = true;
    if (engine::ParticleEmitter* e = explosion_.get()) {
        e->object().setActive(true);
        e->play();
        e->emit(kExplosionParticles);
    }
    if (engine::ParticleEmitter* s = smoke_.get()) s->stop();
    if (MissileAudio* audio = missileAudio_.get()) audio->PlayExplosionSound();
    // Only the model is hidden: the emitters and the sound are children of this object and still
    // need it.
    if (auto* renderer = object().getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
}

void FollowRocket_Base::DriftAfterExplosion(float dt_s, bool switchToKinematic) {
    // The drift loses a fifth of its speed per second, a factor of 0.996 for a 0.02 s step.
    explosionSpeed *= 1.0f - 0.2f * dt_s;
    engine::RigidBody* body = Body();
    if (body == nullptr) return;
    if (switchToKinematic && !body->isKinematic()) body->setKinematic(true);
    const glm::vec3 next = body->position() + explosionSpeed * dt_s;
    // A kinematic body is moved through the physics step; a dynamic one is placed directly.
    if (body->isKinematic()) body->movePosition(next);
    else body->setPosition(next);
}

bool FollowRocket_Base::IsPartOfSender(const engine::SceneObject& object) const {
    const Vehicle* car = Sender();
    if (car == nullptr) return false;
    // The search starts from the container when there is one, because the car's physics body may
    // sit beside the car object instead of below it.
    const engine::SceneObject* carRoot = car->container != nullptr ? car->container : &car->object();
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent())
        if (o == carRoot || o == &car->object()) return true;
    return false;
}
