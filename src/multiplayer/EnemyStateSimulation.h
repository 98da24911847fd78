// The remote car's simplified car model: carries a reported pose and velocity forward in time
// under the reported throttle and steering, with the same engine, drag and turning terms the
// driving model uses for it. Stateless; the caller owns the state it advances.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct Specification;

class EnemyStateSimulation {
public:
    // Advances the state by howLong_s in steps of step_s (the last one shortened to what is left);
    // nothing when howLong_s is 0 or less. A step of 0 or less, or a non-finite one, does nothing
    // either: the loop could never end.
    static void Simulate(float howLong_s, float step_s, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity,
                         glm::vec3& angularVelocity, float accelerationInput, int64_t timeOfLastAccelerationInputChange,
                         float turnInput, const Specification& specs, float inertiaX, float inertiaY, float inertiaZ);

    // One step: angular velocity along up, the rotation about the car's own axes (Euler angles of
    // angular velocity x dt, radians, z then x then y, applied on the right), the velocity along
    // forward, then the position with the new velocity.
    static void Iteration(float dt_s, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity,
                          glm::vec3& angularVelocity, const glm::vec3& forward, const glm::vec3& up,
                          float acceleration, float angularAcceleration);
};
