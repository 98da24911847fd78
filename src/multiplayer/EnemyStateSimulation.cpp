/*
 * Carries a car's pose and velocity forward by cutting the requested time into short steps. For
 * each step, Simulate derives forward and turning acceleration from the current state, and
 * Iteration integrates them into the four values passed by reference. Each step therefore starts
 * from the previous one's result, and nothing is kept between calls.
 */
#include "multiplayer/EnemyStateSimulation.h"

#include <cmath>

#include "engine/math/Rotation.h"
#include "vehicles/Specification.h"
#include "vehicles/VehicleTools.h"

void EnemyStateSimulation::Simulate(float howLong_s, float step_s, glm::vec3& position, glm::quat& rotation,
                                    glm::vec3& velocity, glm::vec3& angularVelocity, float accelerationInput,
                                    int64_t timeOfLastAccelerationInputChange, float turnInput, const Specification& specs,
                                    float inertiaX, float inertiaY, float inertiaZ) {
    // The negated comparisons also catch NaN, which fails every comparison; isfinite then stops
    // infinity.
    if (!(howLong_s > 0.0f) || !(step_s > 0.0f) || !std::isfinite(howLong_s) || !std::isfinite(step_s)) return;
    const glm::vec3 inertia(inertiaX, inertiaY, inertiaZ);
    float left = howLong_s;
    while (left > 0.0f) {
        const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        // Rotating the velocity into the car's frame leaves the signed forward part in z; sideways
        // sliding does not count as speed.
        const float speed = (glm::inverse(rotation) * velocity).z;
        const float acceleration = VehicleTools::Get_Force_EngineAndDrag_ESS(
                                       accelerationInput, accelerationInput, timeOfLastAccelerationInputChange, speed, specs) /
                                   specs.mass;
        const float angularAcceleration =
            VehicleTools::Get_TorqueTurning_ESS(turnInput, speed, angularVelocity.y, inertia, specs) / inertiaY;
        // Settled before subtracting, so a rounding remainder cannot add a tiny extra step: 0.05 s
        // at 0.02 runs 0.02, 0.02, 0.01.
        const bool last = left <= step_s;
        const float dt = last ? left : step_s;
        Iteration(dt, position, rotation, velocity, angularVelocity, forward, up, acceleration, angularAcceleration);
        left -= dt;
        if (last) break;
    }
}

void EnemyStateSimulation::Iteration(float dt_s, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity,
                                     glm::vec3& angularVelocity, const glm::vec3& forward, const glm::vec3& up,
                                     float acceleration, float angularAcceleration) {
    angularVelocity += up * angularAcceleration * dt_s;
    constexpr float kRadToDeg = 57.29578f;
    // fromEuler is given degrees, hence the factor; normalising stops rounding errors from
    // building up over many steps.
    rotation = glm::normalize(rotation * engine::math::fromEuler(angularVelocity * dt_s * kRadToDeg));
    velocity += forward * acceleration * dt_s;
    position += velocity * dt_s;
}
