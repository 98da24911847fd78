// A track's environment asset: fog where the design asks for it, clear air without the asset, and a
// clear error naming the asset when it is malformed.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "scenes/TrackEnvironment.h"

using Json = nlohmann::ordered_json;

// Asks for two tracks by scene name and also hands JSON straight to the parser, so both load and
// fromJson are covered. Missing fog is an empty optional rather than an error, while fog that is
// present but incomplete or inconsistent must throw.
TEST(TrackEnvironment, ThePortIsFoggyAndTheHillsAreClear) {
    const auto port = TrackEnvironment::load("Alpha_Map_007");
    ASSERT_TRUE(port.fog.has_value());
    EXPECT_LT(port.fog->start_m, port.fog->end_m);
    EXPECT_FALSE(TrackEnvironment::load("Alpha_Map_005").fog.has_value());
    EXPECT_FALSE(TrackEnvironment::fromJson(Json::object(), "x").fog.has_value());
}

TEST(TrackEnvironment, MalformedAssetsAreRefusedNamingThePath) {
    // The fog rules these texts break one by one include a colour of exactly three numbers, no
    // channel as large as 2, and a start_m that does not lie past end_m, as 100 does past 10.
    const char* const cases[] = {
        R"([1, 2])",
        R"({"fog": 3})",
        R"({"fog": {"start_m": 10, "end_m": 100}})",
        R"({"fog": {"colour": [0.5, 0.5], "start_m": 10, "end_m": 100}})",
        R"({"fog": {"colour": [0.5, 2, 0.5], "start_m": 10, "end_m": 100}})",
        R"({"fog": {"colour": [0.5, 0.5, 0.5], "end_m": 100}})",
        R"({"fog": {"colour": [0.5, 0.5, 0.5], "start_m": 100, "end_m": 10}})",
        R"({"fog": {"colour": [0.5, 0.5, 0.5], "start_m": "near", "end_m": 10}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Only ResourceError is caught: another exception type would leave the loop and fail the
        // test before the remaining texts are tried.
        try {
            TrackEnvironment::fromJson(Json::parse(text), "Maps/T/Environment");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("Maps/T/Environment"), std::string::npos) << e.what();
        }
    }
}
