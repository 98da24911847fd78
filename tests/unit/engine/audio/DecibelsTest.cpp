// The level-to-decibel mapping of the volume settings and the decibel-to-gain mapping of the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Decibels.h"

namespace {

// The mapping is 20 * log10(level), limited to -80 to 0 dB: 0.5 gives -6.0206, while 1e-6,
// negative levels and NaN give the floor and 1.5 gives 0.
TEST(Decibels, LevelToDecibelsTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float level;
        float decibels;
    };
    const Row rows[] = {
        {0.0f, -80.0f}, {1.0f, 0.0f},    {0.5f, -6.0206f}, {0.1f, -20.0f},  {0.25f, -12.0412f},
        {1e-4f, -80.0f}, {1e-6f, -80.0f}, {-0.5f, -80.0f}, {1.5f, 0.0f},   {nan, -80.0f},
    };
    for (const auto& r : rows) EXPECT_NEAR(engine::levelToDecibels(r.level), r.decibels, 1e-3) << r.level;
    // The table allows an error of 1e-3, so the floor is checked again for equality.
    EXPECT_EQ(engine::levelToDecibels(0.0f), -80.0f) << "exactly -80 dB at 0";
}

// Gain is 10^(dB / 20) above the floor. At -80 the formula would give 1e-4, but 0 is expected,
// while -79.9 must still give 1.0116e-4.
TEST(Decibels, DecibelsToGainIsSilentFromMinus80Down) {
    struct Row {
        float decibels;
        float gain;
    };
    const Row rows[] = {{-80.0f, 0.0f}, {-120.0f, 0.0f}, {0.0f, 1.0f},   {-6.0206f, 0.5f},
                        {-20.0f, 0.1f}, {20.0f, 10.0f},  {-79.9f, 1.0116e-4f}};
    for (const auto& r : rows) EXPECT_NEAR(engine::decibelsToGain(r.decibels), r.gain, 1e-5) << r.decibels;
    EXPECT_EQ(engine::decibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // A settings level survives the round trip through the mixer.
    for (float level : {0.05f, 0.3f, 0.75f, 1.0f})
        EXPECT_NEAR(engine::decibelsToGain(engine::levelToDecibels(level)), level, 1e-5);
}

}  // namespace
