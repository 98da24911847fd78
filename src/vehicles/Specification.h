// A car's driving tuning as the driving model reads it. Every car holds two copies: as loaded
// (specsOriginal, the base of the speed limits) and as currently in force (specsModified).
#pragma once

#include <string>

struct Specification {
    std::string purpose;
    float maxSpeedForward = 0.0f;               // m/s
    float maxSpeedBackward = 0.0f;              // m/s
    float maxAccelerationForceForward = 0.0f;   // N
    float maxAccelerationForceBackward = 0.0f;  // N
    float maxBrakingForce = 0.0f;               // N
    float steeringInitialResponsiveness = 1.0f;
    float steeringStrengthGeneral = 1.0f;
    float steeringStrengthHighSpeed = 1.0f;
    bool levitating = false;
    float price = 0.0f;  // coins
    float mass = 0.0f;   // kg
    float flippingTorqueFactor = 0.0f;
    float maxSteeringAngle_DEG = 0.0f;
    float maxDriftAngle_DEG = 0.0f;
    float cameraOffsetVertical = 0.0f;
    float cameraOffsetHorizontal = 0.0f;
    float visualLeanAngle_Side_Max = 0.0f;  // degrees
    float visualLeanAngle_Side_Activeness = 0.0f;
    float visualLeanAngle_Side_Inertia = 0.0f;
    float visualLeanAngle_Forward_Max = 0.0f;  // degrees
    float visualLeanAngle_Forward_Activeness = 0.0f;
    float visualLeanAngle_Forward_Inertia = 0.0f;
};
