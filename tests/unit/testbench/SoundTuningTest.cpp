// The sound bench's settings switcher and its gear and engine-speed model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/EngineAndDriftSoundSettings.h"
#include "testbench/AudioFineTuneHelper.h"
#include "testbench/EngineShiftSimulator.h"

namespace {

// Exercises a settings index that wraps around its list, the helper's removal of its own object,
// and a model that turns road speed and throttle into a gear and a normalized engine speed. The
// model remembers its last gear and engine speed, so the tests use a fresh simulator wherever
// earlier calls must not influence the result.
TEST(AudioFineTuneHelper, SwitcherWrapsBothWaysAndWithoutAListDoesNothing) {
    AudioFineTuneHelper helper;
    // With an empty list there is no length to wrap the index by, so both calls must leave it at
    // 0.
    helper.Next();
    helper.Previous();
    EXPECT_EQ(helper.index, 0);
    for (int i = 0; i < 4; ++i) helper._engineAndDriftSoundSettingsList.push_back(std::make_shared<EngineAndDriftSoundSettings>());
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        helper.Next();
        seen.push_back(helper.index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    // The index is not reset here: it stands at 1 after the five steps forward, so going back
    // gives 0, then wraps to 3.
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        helper.Previous();
        seen.push_back(helper.index);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 2}));
}

TEST(AudioFineTuneHelper, RemovesItselfBesideTheGameFlow) {
    engine::Engine e;
    e.createObject("GameFlowController");
    e.createObject("SoundTuning").addComponent<AudioFineTuneHelper>();
    e.runFrames(2);
    EXPECT_EQ(e.findIncludingInactive("SoundTuning"), nullptr) << "its object is gone";
}

TEST(EngineShiftSimulator, ShiftSpeedsGrowByTheFactorAndEndAtTopSpeed) {
    EngineShiftSimulator gears;
    // Each gear's speed span is 1.05 times the one before, and the spans are scaled to add up to
    // the top speed. The sum is about 5.526, so first gear ends at 46 / 5.526 = 8.32 and second at
    // 46 * 2.05 / 5.526 = 17.07.
    const float sum = 1 + 1.05f + 1.1025f + 1.157625f + 1.21550625f;
    const float expected[] = {46 * 1 / sum, 46 * 2.05f / sum, 46 * 3.1525f / sum, 46 * 4.310125f / sum, 46.0f};
    for (int g = 1; g <= 5; ++g)
        EXPECT_NEAR(gears.CalculateShiftingSpeedForGear(g, 46.0f, 1.05f), expected[g - 1], 1e-3f) << "gear " << g;
    EXPECT_NEAR(gears.CalculateShiftingSpeedForGear(3, 50.0f, 1.0f), 30.0f, 1e-4f) << "equal gears without a factor";
}

TEST(EngineShiftSimulator, GearAndEngineSpeedTable) {
    // The rows fit shift speeds of 12, 25, 40, 55 and 70, with a shift speed itself belonging to
    // the next gear. First gear rises from 0 as speed / 12; higher gears rise from 0.4 to 1 across
    // their span, so 18.5 in second gives 0.4 + 0.6 * 6.5 / 13 = 0.7.
    struct Case {
        float speed;
        int gear;
        float rpm;
    } cases[] = {
        {6.0f, 1, 0.5f},    {11.9f, 1, 11.9f / 12.0f}, {12.0f, 2, 0.4f}, {18.5f, 2, 0.7f},
        {30.0f, 3, 0.6f},   {47.5f, 4, 0.7f},          {69.0f, 5, 0.4f + 0.6f * 14.0f / 15.0f},
        {70.0f, 5, 1.0f},   {90.0f, 5, 1.0f},  // past the last shift speed: the top
    };
    for (const auto& c : cases) {
        EngineShiftSimulator gears;
        EXPECT_EQ(gears.CalculateCurrentGear(c.speed, 0.0f), c.gear) << c.speed;
        // A long frame, so the rate limits do not cut in.
        EXPECT_NEAR(gears.CalculateNormalizedRpm(c.speed, c.speed, 1.0f, 1.0f), c.rpm, 1e-4f) << c.speed;
        EXPECT_EQ(gears._lastGear, c.gear);
    }
}

TEST(EngineShiftSimulator, RatesLimitTheChangeAndCoastingStaysFinite) {
    EngineShiftSimulator gears;
    // The target is 11 / 12 = 0.92, but starting from 0 a 0.1 s frame allows a rise of only 0.2.
    EXPECT_NEAR(gears.CalculateNormalizedRpm(11.0f, 11.0f, 1.0f, 0.1f), 0.2f, 1e-5f) << "rises at most 2 per second";
    // Setting the remembered value directly gives a known start: the target is 3 / 12 = 0.25, yet
    // 0.1 s allows a fall of only 0.5, from 0.9 to 0.4.
    gears._lastRpm = 0.9f;
    EXPECT_NEAR(gears.CalculateNormalizedRpm(3.0f, 3.0f, 1.0f, 0.1f), 0.4f, 1e-5f) << "falls at most 5 per second";

    // Coasting before any throttle: no speed under throttle to scale from, so 0 (not 0/0), held
    // at 0.4 once past 4.8 m/s.
    EngineShiftSimulator fresh;
    EXPECT_FLOAT_EQ(fresh.CalculateNormalizedRpm(3.0f, 3.0f, 0.0f, 0.02f), 0.0f);
    // The jump from 0 to 0.4 in 0.02 s exceeds the 0.04 that the rise limit would allow, so that
    // limit must not hold back this floor.
    EXPECT_FLOAT_EQ(fresh.CalculateNormalizedRpm(20.0f, 20.0f, 0.0f, 0.02f), 0.4f);
    EXPECT_FLOAT_EQ(fresh.CalculateNormalizedRpm(0.5f, 0.5f, 0.0f, 0.02f), 0.0f);
    // Coasting after throttle scales the last engine speed with the road speed.
    EngineShiftSimulator driven;
    driven.CalculateNormalizedRpm(30.0f, 30.0f, 1.0f, 1.0f);  // 0.6 in third
    // 0.6 * 25 / 30 = 0.5, which is above the 0.4 floor and therefore shows the scaling itself.
    EXPECT_NEAR(driven.CalculateNormalizedRpm(25.0f, 25.0f, 0.0f, 0.02f), 0.5f, 1e-5f);
    EXPECT_TRUE(std::isfinite(driven.CalculateNormalizedRpm(25.0f, 25.0f, 0.0f, 0.02f)));
}

}  // namespace
