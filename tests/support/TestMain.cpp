// Test entry point: the log stays quiet unless TILTRALLY_TEST_LOG is set, so failures are readable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::setEnabled(std::getenv("TILTRALLY_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
