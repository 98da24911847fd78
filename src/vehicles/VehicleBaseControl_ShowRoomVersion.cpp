/*
 * Holds a display car still on the floor, or lets it drop until its wheels touch, and adds hover
 * and lean to its chassis. The physics step measures the rigid body, stores speeds, wheel contacts
 * and the moment of touchdown in physicsState, and answers with a force and a torque. The frame
 * update then reads those contacts to pace the hover, and turns the steering input into a side
 * lean through a spring whose state lives in the object. Paint changes and removal stand apart
 * from this cycle and act on the car's parts directly.
 */
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleCollisionTools.h"
#include "vehicles/VehicleMaterialDatabase.h"
#include "vehicles/VehiclePaint.h"
#include "vehicles/VehicleSpawner.h"

namespace {

float clampUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Paints the one renderer found in the part or below it, and skips parts the model lacks.
void paint(engine::SceneObject* part, const std::shared_ptr<engine::Material>& material) {
    if (!part) return;
    if (auto* renderer = part->getComponentInChildren<engine::MeshRenderer>(true)) renderer->setSharedMaterial(material);
}

}  // namespace

void VehicleBaseControl_ShowRoomVersion::Initialise() { object().setLayer(engine::Layers::require("Player")); }

void VehicleBaseControl_ShowRoomVersion::FetchInput() { VehicleInput::ReadInput(input, raceParticipant); }

void VehicleBaseControl_ShowRoomVersion::RunUpdate() {
    Vehicle::RunUpdate();
    ApplyLevitation();
}

// Takes the velocities once at the start, so state and forces in one step rest on the same
// readings. Exactly one of the two force branches runs.
void VehicleBaseControl_ShowRoomVersion::RunPhysicsModel() {
    auto& s = physicsState;
    engine::RigidBody& body = *rigidbody;
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 angularVelocity = body.angularVelocity();

    s.velocity_local = GetLocal_Velocity();
    s.angularVelocity_local = GetLocal_Angular_Velocity();
    // A running mean that closes a fifth of the gap per step: after a jump from 0 to 10 it reads
    // 2, 3.6, 4.88.
    s.velocity_meanRecent += (velocity - s.velocity_meanRecent) * 0.2f;
    s.angularVelocity_meanRecent += (angularVelocity - s.angularVelocity_meanRecent) * 0.2f;
    s.velocity_TotalMagnitude = glm::length(velocity);
    s.up_local = DrivingMath::Up(body);
    // The showroom car never drifts: the drift-turned frame is the body's own.
    s.forward_global_MinusDriftAngle = DrivingMath::Forward(body);
    s.right_global_MinusDriftAngle = DrivingMath::Right(body);
    s.velocity_local_MinusDriftAngle = s.velocity_local;

    // Must be read before the contacts are overwritten, or the touchdown below could not be
    // noticed.
    const bool wasGrounded = s.wheelContacts.anyContact;
    // Below speed 10 one whole axle on the ground already counts as complete contact, so the hold
    // can begin before all four wheels are down.
    s.wheelContacts = VehicleCollisionTools::IsWheelsOnGround(body, s.velocity_local_MinusDriftAngle.z, paramsGroundCheck, false);
    if (DrivingTime::RoofProbeDue(DrivingTime::StepCount()))
        s.roofContacts = VehicleCollisionTools::IsRoofOnGround(body, 0.0f, paramsGroundCheck, false);
    // The hover eases back in from the moment any wheel touches again.
    if (!wasGrounded && s.wheelContacts.anyContact) s.timeOfRegainingWheelGroundContact = DrivingTime::Now();

    const float m = body.mass();
    const glm::vec3 I = body.inertiaTensor();
    if (s.wheelContacts.completeContact) {
        s.lastKnownPositionWithGroundContact = body.position();
        s.lastKnownRotationWithGroundContact = body.rotation();
        // Braking is proportional to speed and mass, so heavy and light cars stop alike. Vertical
        // motion gets only a twentieth of it, 2.5 instead of 50 per unit of speed.
        const glm::vec3 force = -50.0f * m * glm::vec3(velocity.x, 0.05f * velocity.y, velocity.z);
        const glm::vec3 torque = s.up_local * (-20.0f * I.y * s.angularVelocity_local.y);
        body.addForce(force);
        body.addTorque(torque);
        return;
    }
    s.set_acceleration_displayed(0.0f);
    // Gravity is added by hand in this branch. Vertical drag is just 0.5 per unit of speed, so the
    // fall levels off at gravity / 0.5: speed 20 for a gravity of 10.
    const glm::vec3 force = glm::vec3(0.0f, -1.0f, 0.0f) * DrivingMath::Gravity() * m -
                            10.0f * m * glm::vec3(velocity.x, 0.05f * velocity.y, velocity.z);
    // The inertia is given per body axis, so the damping is formed in the body frame and rotated
    // into the world when applied.
    const glm::vec3 damping = I * s.angularVelocity_local * (-30.0f * DrivingTime::DeltaTime());
    body.addForce(force);
    body.addTorque(body.rotation() * damping);
}

// The spring is driven by steering input instead of yaw rate and speed, as the car stands still.
// Full turn 1 with activeness 1 rests at -10. Each call advances it, so call it once per frame;
// for other models xTurn is returned unchanged.
float VehicleBaseControl_ShowRoomVersion::CalcAngleFromTurning() {
    if (!IsFlyingModel()) return xTurn;
    const float inertia = specsModified.visualLeanAngle_Forward_Inertia;
    if (inertia == 0.0f) return 0.0f;
    const float step = engine().time().frameDeltaTime * 60.0f;
    const float a = std::clamp(
        (-100.0f * specsModified.visualLeanAngle_Forward_Activeness * input.turn - 10.0f * xTurn - 60.0f * xdotTurn) / inertia,
        -100.0f, 100.0f);
    xdotTurn = std::clamp(xdotTurn + a * step, -100.0f, 100.0f);
    xTurn = std::clamp(xTurn + xdotTurn * step, -1000.0f, 1000.0f);
    return xTurn;
}

void VehicleBaseControl_ShowRoomVersion::ApplyLevitation() {
    if (!chassisGO) return;
    const auto& time = engine().time();
    if (IsFlyingModel()) {
        // Swings between 0.1 and 0.3, a lower hover than the racing car's.
        const float target = 0.2f * (1.0f + 0.5f * std::sin(2.8f * static_cast<float>(time.realtimeSinceStartup())));
        const auto& s = physicsState;
        const float rate = s.wheelContacts.anyContact
                               ? clampUnit(static_cast<float>(DrivingTime::Now() - s.timeOfRegainingWheelGroundContact) * 0.0005f)
                               : clampUnit(time.frameDeltaTime * 0.05f * 60.0f);
        // On the ground the rate grows with contact time and is 1 from 2000 on; from there the
        // chassis follows the target exactly.
        levitation += (target - levitation) * rate;
        chassisGO->transform().setLocalPosition({0.0f, levitation, 0.0f});
    }
    const float maxLean = specsModified.visualLeanAngle_Side_Max;
    // Models that do not fly get their untouched xTurn here, 0 from the start, so their chassis
    // simply takes the body's rotation.
    const float lean = std::clamp(CalcAngleFromTurning(), -maxLean, maxLean);
    const glm::quat bodyRotation = visibleVehicle ? visibleVehicle->transform().rotation() : transform().rotation();
    const glm::vec3 euler = engine::math::toEuler(bodyRotation);
    chassisGO->transform().setRotation(engine::math::fromEuler(euler + glm::vec3(0.0f, 0.0f, lean)));
}

void VehicleBaseControl_ShowRoomVersion::SetMaterial(AvailabeMaterials materialSelection) {
    const std::string path =
        VehicleSpawner::ModelPath(internalName, "Materials/" + VehicleMaterialDatabase::GetMaterialName(materialSelection));
    const std::shared_ptr<engine::Material> material = VehiclePaint::Load(path);
    // Checked before any part is touched, so a failed load cannot leave the car half painted.
    if (!material) {
        engine::Log::error("VehicleBaseControl_ShowRoomVersion: no paint material at \"{}\"; the car keeps its paint", path);
        return;
    }
    paint(chassisGO, material);
    for (engine::SceneObject* wheel : {actualWheelFL, actualWheelFR, actualWheelRL, actualWheelRR}) paint(wheel, material);
    paint(actualPropellor, material);
}

void VehicleBaseControl_ShowRoomVersion::Destroy() {
    // Destroying the container takes the whole assembly along; a car without one removes just its
    // own object.
    if (container) container->destroy();
    else object().destroy();
}
