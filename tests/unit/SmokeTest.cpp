#include <gtest/gtest.h>
#include "core/GameVersion.h"
TEST(Smoke, VersionIsSet) { EXPECT_STRNE(game::versionString(), ""); }
