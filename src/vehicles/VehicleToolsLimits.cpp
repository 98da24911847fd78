// Speed, thrust and braking limits from boost, surface and catch-up.
#include <cmath>

#include "vehicles/VehicleTools.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;

// Factors of one limit per surface; hovering models lose less on loose ground.
struct SurfaceFactor {
    float wheeled;
    float levitating;
};

struct SurfaceRow {
    SurfaceFactor topSpeed;
    SurfaceFactor thrust;
    SurfaceFactor braking;
};

// Indexed by DrivingSurface. MaximumOffroad (off the surface colliders on tracks without a ground
// of their own) keeps the full limits.
constexpr SurfaceRow kSurfaces[] = {
    {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},          // Asphalt
    {{0.89f, 0.97f}, {0.8f, 0.95f}, {0.9f, 0.98f}},      // Sand_Shallow_Hills
    {{0.89f, 0.91f}, {0.8f, 0.83f}, {0.9f, 0.92f}},      // Sand_Shallow_Desert
    {{0.86f, 0.89f}, {0.78f, 0.8f}, {0.88f, 0.9f}},      // Sand_Deep
    {{0.5f, 0.85f}, {0.5f, 0.85f}, {0.7f, 0.89f}},       // Grass
    {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},          // MaximumOffroad
};

enum class Limit { TopSpeed, Thrust, Braking };

constexpr float kBoostTopSpeed = 1.5f;
constexpr float kBoostForces = 2.5f;

float surfaceFactor(Surface surface, Limit limit, bool levitating) {
    const auto index = static_cast<size_t>(surface);
    // A surface value from outside the table (a corrupt probe result) drives like asphalt.
    if (index >= std::size(kSurfaces)) return 1.0f;
    const SurfaceRow& row = kSurfaces[index];
    const SurfaceFactor& f = limit == Limit::TopSpeed ? row.topSpeed : limit == Limit::Thrust ? row.thrust : row.braking;
    return levitating ? f.levitating : f.wheeled;
}

float limitFor(Limit limit, float loaded, const VehiclePhysicsState& physicsState, const Specification& specs,
               ItemConsequence boostConsequence, float relativeRanking, bool catchingUpEnabled, float catchUpScaling,
               bool isMultiplayer, bool isPlayer) {
    float x = loaded;
    if (boostConsequence == ItemConsequence::BOOST_SPEED) x *= limit == Limit::TopSpeed ? kBoostTopSpeed : kBoostForces;
    x *= surfaceFactor(physicsState.currentDrivingSurface, limit, specs.levitating);
    if (!catchingUpEnabled) return x;
    // A rank that is not a number (no ranking yet gone wrong) means no catch-up rather than a NaN limit.
    if (!std::isfinite(relativeRanking)) return x;

    float k = catchUpScaling;
    if (isMultiplayer)
        k = catchUpScaling * 0.5f;  // two humans: a gentler pull
    else if (isPlayer && relativeRanking < 0.0f)
        k = catchUpScaling * 1.3f;  // a human behind the computer cars gets more help
    const float d = x * relativeRanking * k;
    // The very last car gets an extra push so that it never drops out of contact.
    if (relativeRanking < -0.99f) return x + d * -1.8f;
    return x - d;
}

}  // namespace

float VehicleTools::GetMaxSpeedForward(const VehiclePhysicsState& physicsState,
                                       const Specification& original_specification, ItemConsequence boostConsequence,
                                       float relativeRanking, int32_t /*absoluteRank*/, bool catchingUpEnabled,
                                       float catchUpScaling, bool isMultiplayer, bool isPlayer) {
    return limitFor(Limit::TopSpeed, original_specification.maxSpeedForward, physicsState, original_specification,
                    boostConsequence, relativeRanking, catchingUpEnabled, catchUpScaling, isMultiplayer, isPlayer);
}

float VehicleTools::GetMaxAccelerationForward(const VehiclePhysicsState& physicsState,
                                              const Specification& original_specification,
                                              ItemConsequence boostConsequence, float relativeRanking,
                                              int32_t /*absoluteRank*/, bool catchingUpEnabled, float catchUpScaling,
                                              bool isMultiplayer, bool isPlayer) {
    return limitFor(Limit::Thrust, original_specification.maxAccelerationForceForward, physicsState,
                    original_specification, boostConsequence, relativeRanking, catchingUpEnabled, catchUpScaling,
                    isMultiplayer, isPlayer);
}

float VehicleTools::GetMaxBrakingForce(const VehiclePhysicsState& physicsState,
                                       const Specification& original_specification, ItemConsequence boostConsequence,
                                       float relativeRanking, int32_t /*absoluteRank*/, bool catchingUpEnabled,
                                       float catchUpScaling, bool isMultiplayer, bool isPlayer) {
    return limitFor(Limit::Braking, original_specification.maxBrakingForce, physicsState, original_specification,
                    boostConsequence, relativeRanking, catchingUpEnabled, catchUpScaling, isMultiplayer, isPlayer);
}
