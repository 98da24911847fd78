// The homing rocket's common part: the object made from "Items/rocket_002" under its
// "RocketContainer", the visible rocket following its physics body, the smoothed velocities and
// the self-removal. FollowRocket_Player (the flying rocket on the shooter's phone) and
// FollowRocket_Enemy (the other phone's copy) add their steps through the three slots.
//
// Every reference that can die under a rocket (shooter, aim, race controller, body) is
// generation-checked. Lifetimes count game time (physics steps), so a pause uses none of them.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/FollowRocketHooks.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class BezierSpline;
class MissileAudio;
class RaceController;
class Vehicle;
namespace engine {
class ParticleEmitter;
class RigidBody;
}  // namespace engine

class FollowRocket_Base : public engine::Component, public FollowRocketHooks {
public:
    static constexpr const char* kTemplate = "Items/rocket_002";
    static constexpr const char* kContainerName = "RocketContainer";
    // After birth + lifeTime + this the rocket removes itself, whatever else happened, ms.
    static constexpr int64_t kSelfRemovalAfterLife_ms = 7000;
    static constexpr int kExplosionParticles = 60;

    // Fields in the game's order.
    std::string ID;
    int32_t raceID = -1;
    bool alreadyExploded = false;
    int64_t lifeTime = 6000;   // ms of game time
    int64_t timeOfBirth = -1;  // Clock ms, for the log; lifetimes use GameAge_ms()
    glm::vec3 velocity{0.0f};  // the planned velocity of this step, m/s
    float plannedSpeed = 0.0f;  // m/s
    bool useAfterExplosionDynamics = false;
    glm::vec3 explosionSpeed{0.0f};  // m/s
    BezierSpline* currentBezierSpline = nullptr;  // on the line of the shooter's route option
    float currentBezierInterpolation = 0.0f;
    engine::ObjectRef container;
    glm::vec3 pos{0.0f};  // the planned position the body is pulled to, metres
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity_meanRecent{0.0f};
    glm::vec3 angularVelocity_meanRecent{0.0f};

    // FollowRocketHooks.
    const std::string& GetRocketID() const override { return ID; }
    void SetSender(RaceVehicle* sender) override;
    void SetAim(RaceVehicle* aim) override;
    RaceVehicle* GetSender() const override;
    void SetRaceController(RaceController* raceController) override;
    void SetRaceID(int32_t id) override { raceID = id; }
    bool IsEnemyCopy() const override { return false; }
    void VisuallyExplode(const glm::vec3&) override {}

    // The checked references: null once their object is gone (or was never set).
    Vehicle* Sender() const;
    Vehicle* Aim() const;
    RaceController* Controller() const;
    engine::RigidBody* Body() const;
    // True when a shooter was given and has gone since: the rocket then explodes without victim.
    bool SenderLost() const { return senderSet_ && Sender() == nullptr; }
    bool AimLost() const { return aimSet_ && Aim() == nullptr; }

    // Game time since the first physics step, ms: fixed steps x 20 ms.
    int64_t GameAge_ms() const;

    // Engine hooks.
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Rockets; }
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onDestroy() override;

    // Slots.
    virtual void Initialise() {}
    virtual void RunUpdate() {}
    virtual void RunFixedUpdate() {}

protected:
    // The shared part of both explosions: the burst, the smoke off, the sound, the model hidden, the drift on.
    void ShowExplosion(const glm::vec3& driftVelocity);
    // One step of the drift after the explosion; the player's rocket makes its body kinematic first.
    void DriftAfterExplosion(float dt_s, bool switchToKinematic);
    // The object a collider belongs to is part of the shooter's car.
    bool IsPartOfSender(const engine::SceneObject& object) const;

    engine::ComponentRef<engine::ParticleEmitter> explosion_, smoke_;
    engine::ComponentRef<MissileAudio> missileAudio_;

private:
    engine::ComponentRef<Vehicle> sender_, aim_;
    engine::ComponentRef<RaceController> raceController_;
    engine::ComponentRef<engine::RigidBody> rigidBody_;
    bool senderSet_ = false, aimSet_ = false;
    int64_t firstStep_ = -1;  // the engine's fixed-step count at the first step
};
