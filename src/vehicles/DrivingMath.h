// Small vector helpers of the driving model: body axes, the signed angle in degrees, flattening
// onto the ground plane and the world gravity's vertical size.
#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Angles.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

struct DrivingMath {
    static constexpr float kDegToRad = 0.017453292f;
    static inline const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
    static inline const glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

    static glm::vec3 Forward(const engine::RigidBody& body) { return body.rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    static glm::vec3 Right(const engine::RigidBody& body) { return body.rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    static glm::vec3 Up(const engine::RigidBody& body) { return body.rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

    // theta(from, to, axis): degrees in [-180, 180], negative when the turn from `from` to `to` runs against axis.
    static float Theta(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
        return engine::math::signedAngle(from, to, axis);
    }
    static glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
    // v / |v|, or the zero vector for |v| <= 1e-5.
    static glm::vec3 DirectionOrZero(const glm::vec3& v) {
        const float length = glm::length(v);
        return length <= 1e-5f ? glm::vec3(0.0f) : v / length;
    }
    // R_y(a) v: turned by a radians about the world up axis.
    static glm::vec3 TurnAboutUp(const glm::vec3& v, float angle_rad) {
        return glm::angleAxis(angle_rad, kWorldUp) * v;
    }
    // |gravity.y|, m/s^2.
    static float Gravity() { return std::fabs(engine::Physics::gravity().y); }
    static glm::vec3 CapLength(const glm::vec3& v, float maxLength) {
        const float length = glm::length(v);
        return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
    }
};
