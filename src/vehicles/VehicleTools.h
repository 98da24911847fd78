// Stateless helpers of the driving model. The limits below turn a car's loaded tuning into the
// top speed, thrust and braking force currently in force: boost first, then the surface, then the
// catch-up rule that slows the leader and helps the cars behind.
#pragma once

#include <cstdint>

#include "vehicles/ItemConsequence.h"
#include "vehicles/Specification.h"
#include "vehicles/VehiclePhysicsState.h"

class VehicleTools {
public:
    // Each returns the limit from original_specification for the surface in physicsState.
    // relativeRanking runs from -1 (last) to +1 (leading); absoluteRank is not read (the eased
    // relative rank is smoother than the whole-number rank). catchUpScaling is the car's share
    // of catch-up, 0.12 for most cars.
    static float GetMaxSpeedForward(const VehiclePhysicsState& physicsState, const Specification& original_specification,
                                    ItemConsequence boostConsequence, float relativeRanking, int32_t absoluteRank,
                                    bool catchingUpEnabled, float catchUpScaling, bool isMultiplayer, bool isPlayer);
    static float GetMaxAccelerationForward(const VehiclePhysicsState& physicsState,
                                           const Specification& original_specification,
                                           ItemConsequence boostConsequence, float relativeRanking,
                                           int32_t absoluteRank, bool catchingUpEnabled, float catchUpScaling,
                                           bool isMultiplayer, bool isPlayer);
    static float GetMaxBrakingForce(const VehiclePhysicsState& physicsState, const Specification& original_specification,
                                    ItemConsequence boostConsequence, float relativeRanking, int32_t absoluteRank,
                                    bool catchingUpEnabled, float catchUpScaling, bool isMultiplayer, bool isPlayer);
};
