// The speed, thrust and braking limits: surfaces, boost and catch-up by rank, as factors of the loaded tuning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vehicles/VehicleTools.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;

struct LimitCase {
    std::string name;
    Surface surface = Surface::Asphalt;
    bool levitating = false;
    bool boost = false;
    float relativeRanking = 0.0f;
    bool catchingUp = true;
    float catchUpScaling = 0.12f;
    bool multiplayer = false;
    bool player = false;
    // Expected limits as factors of the loaded top speed, thrust and braking force.
    float speed = 1.0f, thrust = 1.0f, braking = 1.0f;
};

// Three different round values, so that a limit computed from the wrong field shows up as a wrong
// factor: thrust divided by the braking force would give 1.33 instead of 1.
Specification loaded(bool levitating) {
    Specification s;
    s.maxSpeedForward = 40.0f;                // m/s
    s.maxAccelerationForceForward = 12000.0f;  // N
    s.maxBrakingForce = 9000.0f;               // N
    s.levitating = levitating;
    return s;
}

struct Limits {
    float speed, thrust, braking;
};

// Runs the three limit functions on the same inputs and divides each result by its loaded value,
// so the cases can speak in factors: 20 m/s on grass over the loaded 40 gives 0.5. The cases here
// all leave the absolute rank at 3, so what varies is the relative rank.
Limits limitsFor(const LimitCase& c, int32_t absoluteRank = 3) {
    VehiclePhysicsState state;
    state.currentDrivingSurface = c.surface;
    const Specification s = loaded(c.levitating);
    const auto boost = c.boost ? ItemConsequence::BOOST_SPEED : ItemConsequence::NONE;
    return {VehicleTools::GetMaxSpeedForward(state, s, boost, c.relativeRanking, absoluteRank, c.catchingUp,
                                             c.catchUpScaling, c.multiplayer, c.player) /
                s.maxSpeedForward,
            VehicleTools::GetMaxAccelerationForward(state, s, boost, c.relativeRanking, absoluteRank, c.catchingUp,
                                                    c.catchUpScaling, c.multiplayer, c.player) /
                s.maxAccelerationForceForward,
            VehicleTools::GetMaxBrakingForce(state, s, boost, c.relativeRanking, absoluteRank, c.catchingUp,
                                             c.catchUpScaling, c.multiplayer, c.player) /
                s.maxBrakingForce};
}

// Naming only the first member leaves the others at their default initialisers, so boost stays off
// and the rank stays 0. The surface factor is then the only one that can differ from 1.
LimitCase surface(const std::string& name, Surface s, bool lev, float speed, float thrust, float braking) {
    LimitCase c{name};
    c.surface = s;
    c.levitating = lev;
    c.speed = speed;
    c.thrust = thrust;
    c.braking = braking;
    return c;
}

// Catch-up scales speed, thrust and braking alike, so one expected factor serves all three.
LimitCase ranked(const std::string& name, float rel, float factor) {
    LimitCase c{name};
    c.relativeRanking = rel;
    c.speed = c.thrust = c.braking = factor;
    return c;
}

// Each surface is tried wheeled and levitating, because a hovering car loses less on the same
// ground: on grass it keeps 0.85 of its top speed where a wheeled one keeps 0.5.
TEST(VehicleLimitsTest, SurfaceTableForWheeledAndLevitatingModels) {
    const LimitCase cases[] = {
        surface("asphalt", Surface::Asphalt, false, 1, 1, 1),
        surface("asphalt lev", Surface::Asphalt, true, 1, 1, 1),
        surface("hills sand", Surface::Sand_Shallow_Hills, false, 0.89f, 0.8f, 0.9f),
        surface("hills sand lev", Surface::Sand_Shallow_Hills, true, 0.97f, 0.95f, 0.98f),
        surface("desert sand", Surface::Sand_Shallow_Desert, false, 0.89f, 0.8f, 0.9f),
        surface("desert sand lev", Surface::Sand_Shallow_Desert, true, 0.91f, 0.83f, 0.92f),
        surface("deep sand", Surface::Sand_Deep, false, 0.86f, 0.78f, 0.88f),
        surface("deep sand lev", Surface::Sand_Deep, true, 0.89f, 0.8f, 0.9f),
        surface("grass", Surface::Grass, false, 0.5f, 0.5f, 0.7f),
        surface("grass lev", Surface::Grass, true, 0.85f, 0.85f, 0.89f),
        surface("max offroad", Surface::MaximumOffroad, false, 1, 1, 1),
        surface("max offroad lev", Surface::MaximumOffroad, true, 1, 1, 1),
        // A surface value outside the table (a corrupt probe) drives like asphalt.
        surface("unknown surface", static_cast<Surface>(17), false, 1, 1, 1),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Limits l = limitsFor(c);
        EXPECT_NEAR(l.speed, c.speed, 1e-5f);
        EXPECT_NEAR(l.thrust, c.thrust, 1e-5f);
        EXPECT_NEAR(l.braking, c.braking, 1e-5f);
    }
}

// The factors multiply. Boost gives 1.5 on speed and 2.5 on thrust and braking; grass then takes
// 0.5, 0.5 and 0.7 of that, which leaves 0.75, 1.25 and 1.75.
TEST(VehicleLimitsTest, BoostComesBeforeTheSurfaceAndCatchUp) {
    LimitCase boostOnly{"boost on asphalt, catch-up off"};
    boostOnly.boost = true;
    boostOnly.catchingUp = false;
    boostOnly.relativeRanking = 1.0f;  // ignored without catch-up
    boostOnly.speed = 1.5f;
    boostOnly.thrust = boostOnly.braking = 2.5f;

    LimitCase boostOnGrass = boostOnly;
    boostOnGrass.name = "boost on grass, catch-up off";
    boostOnGrass.surface = Surface::Grass;
    boostOnGrass.speed = 0.75f;
    boostOnGrass.thrust = 1.25f;
    boostOnGrass.braking = 1.75f;

    // Copied from the case before, so the rank of 1 that was ignored there takes effect once
    // catch-up is switched on. The leader's 0.88 brings the speed factor to 0.66.
    LimitCase boostedLeaderOnGrass = boostOnGrass;
    boostedLeaderOnGrass.name = "boosted leader on grass";
    boostedLeaderOnGrass.catchingUp = true;
    boostedLeaderOnGrass.speed = 0.75f * 0.88f;
    boostedLeaderOnGrass.thrust = 1.25f * 0.88f;
    boostedLeaderOnGrass.braking = 1.75f * 0.88f;

    for (const auto& c : {boostOnly, boostOnGrass, boostedLeaderOnGrass}) {
        SCOPED_TRACE(c.name);
        const Limits l = limitsFor(c);
        EXPECT_NEAR(l.speed, c.speed, 1e-5f);
        EXPECT_NEAR(l.thrust, c.thrust, 1e-5f);
        EXPECT_NEAR(l.braking, c.braking, 1e-5f);
    }
}

TEST(VehicleLimitsTest, CatchUpByRelativeRank) {
    std::vector<LimitCase> cases = {
        ranked("leader", 1.0f, 0.88f),
        ranked("mid field ahead", 0.5f, 0.94f),
        ranked("middle", 0.0f, 1.0f),
        ranked("behind", -0.5f, 1.06f),
        // Exactly -0.99 is not yet "very last": the plain rule.
        ranked("rank -0.99", -0.99f, 1.0f + 0.99f * 0.12f),
        ranked("rank -0.995", -0.995f, 1.0f + 1.8f * 0.995f * 0.12f),
        ranked("last", -1.0f, 1.216f),
    };
    // A player who is behind gains 1.3 times as much: 0.5 x 0.12 x 1.3 makes 1.078 where another
    // car gets 1.06.
    LimitCase playerBehind = ranked("player behind", -0.5f, 1.0f + 0.5f * 0.12f * 1.3f);
    playerBehind.player = true;
    // Both multipliers apply together here: 1.8 x 0.12 x 1.3 makes about 1.281.
    LimitCase playerLast = ranked("player last", -1.0f, 1.0f + 1.8f * 0.12f * 1.3f);
    playerLast.player = true;
    LimitCase playerLeading = ranked("player leading gets no extra", 1.0f, 0.88f);
    playerLeading.player = true;
    // Multiplayer halves the share from 0.12 to 0.06, for the leader's loss as well as for the
    // gain of the last car below.
    LimitCase multiLeader = ranked("two-phone leader", 1.0f, 0.94f);
    multiLeader.multiplayer = true;
    LimitCase multiPlayerLast = ranked("two-phone player last: halved, no player bonus", -1.0f, 1.0f + 1.8f * 0.06f);
    multiPlayerLast.multiplayer = true;
    multiPlayerLast.player = true;
    LimitCase opponentLeader = ranked("opponent's 0.15 share", 1.0f, 0.85f);
    opponentLeader.catchUpScaling = 0.15f;
    LimitCase disabledLeader = ranked("catch-up off, leader", 1.0f, 1.0f);
    disabledLeader.catchingUp = false;
    LimitCase disabledLast = ranked("catch-up off, last", -1.0f, 1.0f);
    disabledLast.catchingUp = false;
    // A NaN rank must end in the neutral factor. If it leaked into a limit, EXPECT_NEAR would
    // fail, since no comparison with NaN holds.
    LimitCase notANumber = ranked("rank not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f);
    cases.insert(cases.end(), {playerBehind, playerLast, playerLeading, multiLeader, multiPlayerLast, opponentLeader,
                               disabledLeader, disabledLast, notANumber});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Limits l = limitsFor(c);
        EXPECT_NEAR(l.speed, c.speed, 1e-5f);
        EXPECT_NEAR(l.thrust, c.thrust, 1e-5f);
        EXPECT_NEAR(l.braking, c.braking, 1e-5f);
    }
}

}  // namespace
