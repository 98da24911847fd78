// The base of every drivable car: its input record, physics blackboard, tuning copies and the
// references to its visible parts. Concrete controls differ in where their input comes from.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/IRaceParticipantHolder.h"
#include "core/RaceVehicle.h"
#include "engine/core/Component.h"
#include "vehicles/Specification.h"
#include "vehicles/Specification_RawData.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleInput.h"
#include "vehicles/VehicleMode.h"
#include "vehicles/VehicleParams.h"
#include "vehicles/VehiclePhysicsState.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
class ParticleEmitter;
class RigidBody;
class SceneObject;
struct Material;
}  // namespace engine
class RaceParticipant;
namespace Map {
class Specification;
}

class Vehicle : public engine::Component, public RaceVehicle, public IRaceParticipantHolder {
public:
    using Mode = VehicleMode;

    VehicleInput input;
    VehiclePhysicsState physicsState;
    Specification specsOriginal;
    Specification specsModified;
    ParamsGroundCheck paramsGroundCheck;
    ParamsCollider paramsCollider;
    ParamsWheelPositions paramsWheelPositions;
    RaceParticipant* raceParticipant = nullptr;
    Mode mode = Mode::STANDING;
    std::string internalName;
    VehicleDatabase::AvailableVehicles vehicleModel = VehicleDatabase::AvailableVehicles::CompactRallyCar;
    engine::SceneObject* container = nullptr;
    engine::RigidBody* rigidbody = nullptr;
    std::vector<engine::CapsuleCollider*> capsuleColliders;
    std::vector<engine::BoxCollider*> boxColliders;
    engine::SceneObject* visibleVehicle = nullptr;
    engine::SceneObject* chassisGO = nullptr;
    engine::SceneObject* totalGO = nullptr;
    engine::SceneObject* wheelContainerFL = nullptr;
    engine::SceneObject* wheelContainerFR = nullptr;
    engine::SceneObject* wheelContainerRL = nullptr;
    engine::SceneObject* wheelContainerRR = nullptr;
    engine::SceneObject* actualWheelFL = nullptr;
    engine::SceneObject* actualWheelFR = nullptr;
    engine::SceneObject* actualWheelRL = nullptr;
    engine::SceneObject* actualWheelRR = nullptr;
    engine::SceneObject* lightsRear = nullptr;
    engine::SceneObject* actualPropellor = nullptr;
    engine::SceneObject* propellorContainer = nullptr;
    // Emitter objects; their ParticleEmitter components are the particle systems.
    engine::SceneObject* smokeDrift_L = nullptr;
    engine::SceneObject* smokeDrift_R = nullptr;
    engine::SceneObject* smokeGrass_FL = nullptr;
    engine::SceneObject* smokeGrass_FR = nullptr;
    engine::SceneObject* smokeGrass_RL = nullptr;
    engine::SceneObject* smokeGrass_RR = nullptr;
    engine::SceneObject* boostOutlet_L = nullptr;
    engine::SceneObject* boostOutlet_R = nullptr;
    engine::SceneObject* smokeExplosion = nullptr;
    std::shared_ptr<engine::Material> selectedGrassSmokeMaterial;
    engine::ParticleEmitter* renderer_smokeGrass_FL = nullptr;
    engine::ParticleEmitter* renderer_smokeGrass_FR = nullptr;
    engine::ParticleEmitter* renderer_smokeGrass_RL = nullptr;
    engine::ParticleEmitter* renderer_smokeGrass_RR = nullptr;
    std::shared_ptr<engine::Material> materialSmokeDrift;
    std::shared_ptr<engine::Material> materialSmokeOffroadAsphalt;
    std::shared_ptr<engine::Material> materialSmokeOffroadGrass;
    std::shared_ptr<engine::Material> materialSmokeOffroadSand;
    glm::vec2 cameraOffset{std::numeric_limits<float>::infinity()};
    float wheelAngle = 0.0f;  // degrees

    // True once the set-up finished; a car whose set-up failed is never stepped nor driven.
    bool IsSetUp() const { return setUp_; }

    // Engine hooks: set-up when the component starts, then one update per frame and per step.
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }

    // Virtual operations in slot order.
    virtual void RunStart();
    virtual void ReCalcInertiaTensor() = 0;
    virtual void Initialise() {}
    virtual void RunUpdate();
    virtual void FetchInput() = 0;
    virtual void RunFixedUpdate() {}

    static Specification_RawData LoadSpecificationRaw(const std::string& folderName);
    // Draws one factor r in [0.93, 1.02) from the run's generator and scales the speeds and forces by it.
    Specification AssignRandomizedKISpecs(const Specification& substitute);
    static Specification ApplyMapAiPowerOverride(const Specification& source, const Map::Specification& track);
    void SetupColliders();
    // Places the emitters at the wheels and the exhaust from the collider and wheel assets.
    void SetupParticleSourcePositions();
    // The visible body follows the physics body once per frame, a little ahead along its motion.
    void ApplyTransformFromRigidbody();
    // Places, steers and spins the wheels (or turns the propeller).
    void ApplyWheelTransforms();

    glm::vec3 GetLocal_Velocity() const;
    glm::vec3 GetLocal_Angular_Velocity() const;
    float GetForwardSpeed() const override { return physicsState.velocity_local.z; }
    float GetMaxSpeedForward() const { return specsOriginal.maxSpeedForward; }
    float GetMaxSpeedBackward() const { return specsOriginal.maxSpeedBackward; }
    AccelerationState GetAccelerationState() const { return physicsState.accelerationStateForAudio; }
    VehicleInput& GetInput() { return input; }
    VehicleInput::InputMethod GetInputMethod() const { return input.input_Method; }
    float GetInputTurn() const { return input.turn; }
    RaceParticipant* GetRaceParticipant() const override { return raceParticipant; }
    void ForgetRaceParticipant(const RaceParticipant& participant) override {
        if (raceParticipant == &participant) raceParticipant = nullptr;
    }

    // What the race reads of and writes to its car.
    ControlClass GetControlClass() const override { return ControlClass::Other; }
    glm::vec3 GetRigidbodyPosition() const override;
    glm::quat GetRigidbodyRotation() const override;
    glm::vec3 GetForwardGlobalMinusDriftAngle() const override { return physicsState.forward_global_MinusDriftAngle; }
    glm::vec3 GetLastKnownPositionWithGroundContact() const override {
        return physicsState.lastKnownPositionWithGroundContact;
    }
    void SetMode(VehicleMode newMode) override { mode = newMode; }
    // Unlinks the car from its participant, which would otherwise keep a dangling pointer.
    void onDestroy() override;
    glm::vec2 GetCameraOffset() const { return cameraOffset; }
    // Eases the visible steering angle (degrees) one frame toward the input, counter-steering
    // while drifting, and returns it.
    float GetWheelAngle();
    // True for the two models that hover instead of rolling on wheels.
    bool IsFlyingModel() const;

    void SetSpecifications(const std::string& assetPath);
    void AssignOriginalSpecification(const Specification& newSpecs) { specsOriginal = newSpecs; }
    Specification GetOriginalSpecification() const { return specsOriginal; }
    void AssignNewMaxSpeedForward(float maxSpeedForward) { specsOriginal.maxSpeedForward = maxSpeedForward; }
    void AssignNewSpecification(const Specification& newSpecs);
    static float ApplyRandomVariation(float value, float variation) { return value * variation; }
    void SetWheelContainer(engine::SceneObject* fl, engine::SceneObject* fr, engine::SceneObject* rl,
                           engine::SceneObject* rr);
    void SetActualWheels(engine::SceneObject* fl, engine::SceneObject* fr, engine::SceneObject* rl,
                         engine::SceneObject* rr);
    void SetPropellor(engine::SceneObject* container, engine::SceneObject* propellor);

protected:
    // The smoke materials and the renderers of the four off-road emitters (set-up step 5).
    void LoadSmokeMaterials();
    // Loads the tuning and geometry of internalName and shapes the body (step 3 of the set-up).
    virtual void SetupBasics();
    // The hook where the opponent control swaps in its difficulty tuning; plain cars keep theirs.
    virtual void ApplySpecificationOverrides() {}

private:
    bool setUp_ = false;
};
