// What every car shows of its physics once per frame: the visible body following the physics
// body, the wheels placed, steered and spun, and where the emitters sit. Cosmetic only.
#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "vehicles/SmokeMaterials.h"
#include "vehicles/Vehicle.h"

namespace {

using Model = VehicleDatabase::AvailableVehicles;
constexpr float kRadToDeg = 57.29578f;

void setLocalPosition(engine::SceneObject* object, const glm::vec3& position) {
    if (object) object->transform().setLocalPosition(position);
}

// The normalised linear blend the body follow uses (cheaper than a slerp and, for the small
// steps of one frame, the same); along the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

void spin(engine::SceneObject* wheel, const glm::vec3& axis, float degrees) {
    if (!wheel) return;
    engine::Transform& t = wheel->transform();
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

}  // namespace

bool Vehicle::IsFlyingModel() const { return vehicleModel == Model::Airplane || vehicleModel == Model::LevitatingCar; }

void Vehicle::LoadSmokeMaterials() {
    materialSmokeDrift = SmokeMaterials::Load(SmokeMaterials::kDrift);
    materialSmokeOffroadAsphalt = SmokeMaterials::Load(SmokeMaterials::kOffroadAsphalt);
    materialSmokeOffroadGrass = SmokeMaterials::Load(SmokeMaterials::kOffroadGrass);
    materialSmokeOffroadSand = SmokeMaterials::Load(SmokeMaterials::kOffroadSand);
    const auto emitterOf = [](engine::SceneObject* o) { return o ? o->getComponent<engine::ParticleEmitter>() : nullptr; };
    renderer_smokeGrass_FL = emitterOf(smokeGrass_FL);
    renderer_smokeGrass_FR = emitterOf(smokeGrass_FR);
    renderer_smokeGrass_RL = emitterOf(smokeGrass_RL);
    renderer_smokeGrass_RR = emitterOf(smokeGrass_RR);
}

void Vehicle::SetupParticleSourcePositions() {
    const auto& c = paramsCollider;
    const auto& w = paramsWheelPositions;
    const float exhaustZ = c.capsuleCenterZ - c.capsuleLength * 0.5f + 0.5f;  // metres, behind the body
    setLocalPosition(boostOutlet_L, {-0.2f, 0.1f, exhaustZ});
    setLocalPosition(boostOutlet_R, {0.2f, 0.1f, exhaustZ});
    setLocalPosition(smokeGrass_FL, {-0.9f * w.xFront, 0.2f * w.wheelRadiusFront, w.zFront});
    setLocalPosition(smokeGrass_FR, {0.9f * w.xFront, 0.2f * w.wheelRadiusFront, w.zFront});
    setLocalPosition(smokeGrass_RL, {-0.9f * w.xRear, 0.2f * w.wheelRadiusRear, w.zRear});
    setLocalPosition(smokeGrass_RR, {0.9f * w.xRear, 0.2f * w.wheelRadiusRear, w.zRear});
    setLocalPosition(smokeDrift_L, {-w.xRear, w.wheelRadiusRear, w.zRear});
    setLocalPosition(smokeDrift_R, {w.xRear, w.wheelRadiusRear, w.zRear});
}

void Vehicle::ApplyTransformFromRigidbody() {
    if (!rigidbody) return;
    const float dt = engine().time().frameDeltaTime;
    const float rate = IsFlyingModel() ? 0.1f : 0.3f;
    const float u = std::clamp(dt * rate * 60.0f, 0.0f, 1.0f);
    engine::Transform& own = transform();
    const auto& state = physicsState;

    // Predicting the body's motion keeps the follow from lagging a whole frame behind at speed.
    const glm::vec3 predictedPosition = own.position() + state.velocity_meanRecent * dt * 0.9f;
    own.setPosition(predictedPosition + (rigidbody->position() - predictedPosition) * u);
    // The angular velocity is taken as degrees here, as tuned: the prediction is a nudge, not a turn.
    const glm::quat predictedRotation =
        own.rotation() * engine::math::fromEuler(state.angularVelocity_meanRecent * dt * 0.9f);
    own.setRotation(nlerp(predictedRotation, rigidbody->rotation(), u));
}

float Vehicle::GetWheelAngle() {
    const auto& state = physicsState;
    const float maxAngle = specsModified.maxSteeringAngle_DEG;
    float wanted = input.turn * maxAngle;
    float rate = state.drift_timeEnd + 1000 < engine::Clock::Now() ? 0.2f : 0.04f;
    if (state.drifting) {
        wanted = -input.turn * maxAngle;  // counter-steer
        rate = 0.1f;
    }
    const auto& time = engine().time();
    wheelAngle += (wanted - wheelAngle) * std::clamp(time.frameDeltaTime * rate * time.timeScale * 60.0f, 0.0f, 1.0f);
    return wheelAngle;
}

void Vehicle::ApplyWheelTransforms() {
    const auto& time = engine().time();
    const float dt = time.frameDeltaTime;
    const glm::vec3 velocityLocal = physicsState.velocity_local;
    if (vehicleModel == Model::LevitatingCar) return;
    if (vehicleModel == Model::Airplane) {
        if (propellorContainer) propellorContainer->transform().setLocalRotation(engine::math::kIdentity);
        spin(actualPropellor, engine::math::kForward, dt * kRadToDeg * time.timeScale * (std::fabs(velocityLocal.z) + 10.0f));
        return;
    }
    const auto& w = paramsWheelPositions;
    setLocalPosition(wheelContainerFL, {-w.xFront, w.wheelRadiusFront, w.zFront});
    setLocalPosition(wheelContainerFR, {w.xFront, w.wheelRadiusFront, w.zFront});
    setLocalPosition(wheelContainerRL, {-w.xRear, w.wheelRadiusRear, w.zRear});
    setLocalPosition(wheelContainerRR, {w.xRear, w.wheelRadiusRear, w.zRear});

    float steer = GetWheelAngle();
    if (vehicleModel == Model::Forklift) steer = -steer;  // it steers with its rear axle
    if (wheelContainerFL) wheelContainerFL->transform().setLocalRotation(engine::math::fromEuler(0.0f, steer, 0.0f));
    if (wheelContainerFR)
        wheelContainerFR->transform().setLocalRotation(engine::math::fromEuler(0.0f, steer + 180.0f, 0.0f));

    // The right-hand wheels sit in containers turned half round, so they spin about their left.
    if (w.wheelRadiusFront <= 0.0f) return;
    const float spinDegrees = velocityLocal.z * kRadToDeg * dt * time.timeScale / w.wheelRadiusFront;
    spin(actualWheelFL, engine::math::kRight, spinDegrees);
    spin(actualWheelRL, engine::math::kRight, spinDegrees);
    spin(actualWheelFR, -engine::math::kRight, spinDegrees);
    spin(actualWheelRR, -engine::math::kRight, spinDegrees);
}
