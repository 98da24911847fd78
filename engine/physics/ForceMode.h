// How a force or torque handed to a RigidBody changes its motion in the next physics step.
#pragma once

namespace engine {

enum class ForceMode {
    Force,           // newtons (newton metres): changes velocity by F / m x step time
    Acceleration,    // m/s^2 (rad/s^2): changes velocity by a x step time, whatever the mass
    Impulse,         // newton seconds: changes velocity by J / m, whatever the step time
    VelocityChange,  // m/s (rad/s): changes velocity by exactly this, whatever the mass
};

}  // namespace engine
