// Per-track scaling of the computer opponents' driving values, kept in the track's Specification asset.
#pragma once

// Holds a switch that is off by default and factors that default to 1, which leave a value
// unchanged, and passes each to a visitor by name.
class AiEnemyPowerOverride {
public:
    bool enabled = false;
    float maxSpeedForwardMultiplier = 1.0f;
    float maxAccelerationForceForwardMultiplier = 1.0f;
    float maxBrakingForceMultiplier = 1.0f;
    float steeringStrengthGeneralMultiplier = 1.0f;
    float steeringStrengthHighSpeedMultiplier = 1.0f;
    float maxSteeringAngleMultiplier = 1.0f;

    // The visitor gets the members themselves, so one that takes references can fill them in as
    // well as read them. The strings stay the same if a member is renamed.
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("enabled", enabled);
        v("maxSpeedForwardMultiplier", maxSpeedForwardMultiplier);
        v("maxAccelerationForceForwardMultiplier", maxAccelerationForceForwardMultiplier);
        v("maxBrakingForceMultiplier", maxBrakingForceMultiplier);
        v("steeringStrengthGeneralMultiplier", steeringStrengthGeneralMultiplier);
        v("steeringStrengthHighSpeedMultiplier", steeringStrengthHighSpeedMultiplier);
        v("maxSteeringAngleMultiplier", maxSteeringAngleMultiplier);
    }
};
