/*
 * Sets a car up from its assets, runs its frame and physics steps and lets its tuning be replaced
 * later. onStart finds the colliders and the body, then loads the tuning and applies it to them;
 * until that has finished, onFrame and onFixedStep do nothing. Tuning is held twice, in
 * specsOriginal and specsModified, and the mass must be passed on to the body whenever they are
 * replaced. Derived cars hook in through Initialise, FetchInput and ReCalcInertiaTensor.
 */
#include "vehicles/Vehicle.h"

#include "core/MapSpecification.h"
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/VehicleAssets.h"

void Vehicle::onStart() {
    RunStart();
    SetupBasics();
    // Set last, so if a step above throws, the per-frame methods stay idle instead of using a
    // half-built car.
    setUp_ = true;
}

void Vehicle::onFrame() {
    if (setUp_) RunUpdate();
}

void Vehicle::onFixedStep() {
    if (setUp_) RunFixedUpdate();
}

// Must run before SetupBasics, which uses the collider lists and the body without looking for them
// again.
void Vehicle::RunStart() {
    capsuleColliders = object().getComponentsInChildren<engine::CapsuleCollider>(true);
    boxColliders = object().getComponentsInChildren<engine::BoxCollider>(true);
    rigidbody = object().getComponentInChildren<engine::RigidBody>(true);
    if (!rigidbody) throw std::runtime_error("VehicleBaseControl does not have Rigidbody");
    // From here on the body moves on its own and the visible body follows it.
    if (container) rigidbody->object().setParent(container);
}

Specification_RawData Vehicle::LoadSpecificationRaw(const std::string& folderName) {
    return VehicleAssets::LoadSpecification(VehicleAssets::AssetPath(folderName, "Specification"),
                                            "VehicleBaseControl: Vehicle Specification does not exist");
}

// The order matters: overrides come before the camera offset and mass are read from specsModified,
// and Initialise may still replace the tuning before the mass is set.
void Vehicle::SetupBasics() {
    const Specification loaded = LoadSpecificationRaw(internalName).Unpack();
    specsOriginal = loaded;
    specsModified = loaded;
    ApplySpecificationOverrides();
    paramsCollider = VehicleAssets::LoadParamsCollider(VehicleAssets::AssetPath(internalName, "ParamsCollider"),
                                                       "VehicleBaseControl: ParamsCollider does not exist");
    paramsGroundCheck = VehicleAssets::LoadParamsGroundCheck(
        VehicleAssets::AssetPath(internalName, "ParamsGroundCheck"), "VehicleBaseControl: ParamsGroundCheck does not exist");
    paramsWheelPositions =
        VehicleAssets::LoadParamsWheelPositions(VehicleAssets::AssetPath(internalName, "ParamsWheelPositions"),
                                                "VehicleBaseControl: ParamsWheelPositions does not exist");
    cameraOffset = {specsModified.cameraOffsetHorizontal, specsModified.cameraOffsetVertical};
    LoadSmokeMaterials();
    SetupColliders();
    SetupParticleSourcePositions();
    Initialise();
    rigidbody->setMass(specsModified.mass);
    // The inertia depends on the mass and shape, so it is reset after both are set;
    // ReCalcInertiaTensor then applies the car type's own values on top.
    rigidbody->resetInertiaTensor();
    ReCalcInertiaTensor();
}

Specification Vehicle::AssignRandomizedKISpecs(const Specification& substitute) {
    // One shared, seeded generator: cars spawned in the same frame still draw different factors,
    // and the same seed gives the same field.
    const double r = engine().random().nextDouble() * 0.09 + 0.93;
    // One factor scales all five values, so a car that draws low is weaker throughout rather than
    // fast but slow to brake.
    const auto scale = [r](float v) { return static_cast<float>(v * r); };
    Specification s = substitute;
    s.maxSpeedForward = scale(substitute.maxSpeedForward);
    s.maxSpeedBackward = scale(substitute.maxSpeedBackward);
    s.maxAccelerationForceForward = scale(substitute.maxAccelerationForceForward);
    s.maxAccelerationForceBackward = scale(substitute.maxAccelerationForceBackward);
    s.maxBrakingForce = scale(substitute.maxBrakingForce);
    // The fields from here on are blanked, while mass, steering and the maximum steering and drift
    // angles carry over from the substitute.
    s.purpose.clear();
    s.levitating = false;
    s.price = 0.0f;
    s.flippingTorqueFactor = 0.0f;
    s.cameraOffsetVertical = 0.0f;
    s.cameraOffsetHorizontal = 0.0f;
    s.visualLeanAngle_Side_Max = 0.0f;
    s.visualLeanAngle_Side_Activeness = 0.0f;
    s.visualLeanAngle_Side_Inertia = 0.0f;
    s.visualLeanAngle_Forward_Max = 0.0f;
    s.visualLeanAngle_Forward_Activeness = 0.0f;
    s.visualLeanAngle_Forward_Inertia = 0.0f;
    return s;
}

// Works on a copy, so the source stays as it was. Feeding a result back in would multiply a second
// time: 1.1 twice gives 1.21. Reverse speed, reverse force and mass are not touched.
Specification Vehicle::ApplyMapAiPowerOverride(const Specification& source, const Map::Specification& track) {
    const auto& o = track.aiEnemyPowerOverride;
    Specification s = source;
    s.maxSpeedForward *= o.maxSpeedForwardMultiplier;
    s.maxAccelerationForceForward *= o.maxAccelerationForceForwardMultiplier;
    s.maxBrakingForce *= o.maxBrakingForceMultiplier;
    s.steeringStrengthGeneral *= o.steeringStrengthGeneralMultiplier;
    s.steeringStrengthHighSpeed *= o.steeringStrengthHighSpeedMultiplier;
    s.maxSteeringAngle_DEG *= o.maxSteeringAngleMultiplier;
    return s;
}

void Vehicle::SetupColliders() {
    const auto& p = paramsCollider;
    // Applies to exactly two capsules; with any other number they keep the shape they came with.
    if (capsuleColliders.size() == 2) {
        capsuleColliders[0]->setCenter({p.capsuleCenterX, p.capsuleRadius, p.capsuleCenterZ});
        // Mirrors the first capsule across the car's centre line. Each centre sits one radius up,
        // so a capsule lying flat touches the local plane y = 0.
        capsuleColliders[1]->setCenter({-p.capsuleCenterX, p.capsuleRadius, p.capsuleCenterZ});
        for (auto* capsule : capsuleColliders) {
            capsule->setRadius(p.capsuleRadius);
            capsule->setHeight(p.capsuleLength);
        }
    }
    // Both boxes get the same centre and size, again just when there are exactly two.
    if (boxColliders.size() == 2) {
        for (auto* box : boxColliders) {
            box->setCenter({p.boxCenterX, p.boxCenterY, p.boxCenterZ});
            box->setSize({p.boxSizeX, p.boxSizeY, p.boxSizeZ});
        }
    }
}

void Vehicle::RunUpdate() {
    // Input comes first, so the visuals that follow are placed with this frame's input already
    // read.
    FetchInput();
    ApplyTransformFromRigidbody();
    ApplyWheelTransforms();
}

glm::vec3 Vehicle::GetLocal_Velocity() const {
    if (!rigidbody) return glm::vec3(0.0f);
    // The inverse rotation turns a world vector into the body's frame: a car moving along its own
    // nose at 10 m/s gives 10 on its forward axis, whichever way it faces.
    return glm::inverse(rigidbody->rotation()) * rigidbody->velocity();
}

glm::vec3 Vehicle::GetLocal_Angular_Velocity() const {
    if (!rigidbody) return glm::vec3(0.0f);
    return glm::inverse(rigidbody->rotation()) * rigidbody->angularVelocity();
}

void Vehicle::SetSpecifications(const std::string& assetPath) {
    const Specification s =
        VehicleAssets::LoadSpecification(assetPath, "VehicleBaseControl: Vehicle Specification does not exist").Unpack();
    specsOriginal = s;
    specsModified = s;
    // Callable before the body is found; then just the two copies change, and SetupBasics loads
    // them anew.
    if (rigidbody) rigidbody->setMass(s.mass);
}

void Vehicle::AssignNewSpecification(const Specification& newSpecs) {
    // Checked before anything is assigned, so a failed call leaves the old tuning in place.
    if (!rigidbody) throw std::runtime_error("Assign new Specs: VehicleBaseControl does not (or not yet?) have Rigidbody");
    specsOriginal = newSpecs;
    specsModified = newSpecs;
    rigidbody->setMass(newSpecs.mass);
    rigidbody->resetInertiaTensor();
    ReCalcInertiaTensor();
}

void Vehicle::SetWheelContainer(engine::SceneObject* fl, engine::SceneObject* fr, engine::SceneObject* rl,
                                engine::SceneObject* rr) {
    wheelContainerFL = fl;
    wheelContainerFR = fr;
    wheelContainerRL = rl;
    wheelContainerRR = rr;
}

void Vehicle::SetActualWheels(engine::SceneObject* fl, engine::SceneObject* fr, engine::SceneObject* rl,
                              engine::SceneObject* rr) {
    actualWheelFL = fl;
    actualWheelFR = fr;
    actualWheelRL = rl;
    actualWheelRR = rr;
}

void Vehicle::SetPropellor(engine::SceneObject* newContainer, engine::SceneObject* propellor) {
    propellorContainer = newContainer;
    actualPropellor = propellor;
}

// Before the body is found, the object's own transform stands in for it.
glm::vec3 Vehicle::GetRigidbodyPosition() const { return rigidbody ? rigidbody->position() : transform().position(); }

glm::quat Vehicle::GetRigidbodyRotation() const { return rigidbody ? rigidbody->rotation() : transform().rotation(); }

void Vehicle::onDestroy() {
    // The link is cleared only if it still points at this car, so a participant that has already
    // been given another car keeps it.
    if (raceParticipant && raceParticipant->vehicle == this) raceParticipant->vehicle = nullptr;
    raceParticipant = nullptr;
}
