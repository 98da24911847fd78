/*
 * Turns the tuning as stored in an asset into the form the driving model reads. A field added to
 * both structs needs its own assignment here, or the result silently keeps the default from
 * Specification.
 */
#include "vehicles/Specification_RawData.h"

Specification Specification_RawData::Unpack() const {
    Specification s;
    s.purpose = purpose;
    s.maxSpeedForward = maxSpeedForward;
    s.maxSpeedBackward = maxSpeedBackward;
    s.maxAccelerationForceForward = maxAccelerationForceForward;
    s.maxAccelerationForceBackward = maxAccelerationForceBackward;
    s.maxBrakingForce = maxBrakingForce;
    // The one field whose name differs between the two types.
    s.steeringInitialResponsiveness = steeringInputInitialResponsiveness;
    s.steeringStrengthGeneral = steeringStrengthGeneral;
    s.steeringStrengthHighSpeed = steeringStrengthHighSpeed;
    s.levitating = levitating;
    // The asset type has no price, so there is nothing to copy.
    s.price = 0.0f;
    s.mass = mass;
    s.flippingTorqueFactor = flippingTorqueFactor;
    s.maxSteeringAngle_DEG = maxSteeringAngle_DEG;
    s.maxDriftAngle_DEG = maxDriftAngle_DEG;
    s.cameraOffsetVertical = cameraOffsetVertical;
    s.cameraOffsetHorizontal = cameraOffsetHorizontal;
    s.visualLeanAngle_Side_Max = visualLeanAngle_Side_Max;
    s.visualLeanAngle_Side_Activeness = visualLeanAngle_Side_Activeness;
    s.visualLeanAngle_Side_Inertia = visualLeanAngle_Side_Inertia;
    s.visualLeanAngle_Forward_Max = visualLeanAngle_Forward_Max;
    s.visualLeanAngle_Forward_Activeness = visualLeanAngle_Forward_Activeness;
    s.visualLeanAngle_Forward_Inertia = visualLeanAngle_Forward_Inertia;
    return s;
}
