// The version the command line shows is a plain "major.minor.patch" of numbers.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/GameVersion.h"

TEST(Smoke, VersionIsMajorMinorPatch) {
    const std::string version = game::versionString();
    EXPECT_TRUE(std::regex_match(version, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)"))) << version;
    EXPECT_EQ(version, game::kGameVersion);
}
