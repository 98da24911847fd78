// Opening the machine's sound device with nothing chosen in the environment: on a machine
// without a sound card the sound libraries must not print their own complaints (the game says
// in one line that it runs silent). OpenAL reads its environment at the process's first call, so
// this test has a program of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/OpenAlBackend.h"

namespace {

TEST(QuietSoundStart, NoSoundCardOpensNothingAndPrintsNothing) {
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSOFT_LOGLEVEL");
    const std::filesystem::path captured =
        std::filesystem::path(TILTRALLY_TEST_OUTPUT_DIR) / ("quiet-sound-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::create_directories(captured.parent_path());
    std::fflush(stderr);
    const int kept = ::dup(2);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    std::string error;
    auto backend = engine::OpenAlBackend::openDefaultDevice(&error);
    std::fflush(stderr);
    ::dup2(kept, 2);
    ::close(kept);
    ::close(file);
    std::ifstream in(captured);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(captured);
    if (backend) GTEST_SKIP() << "this machine has a sound device (" << backend->deviceName() << ")";
    EXPECT_EQ(text.str(), "") << "the sound libraries printed on their own";
    EXPECT_EQ(error, "no sound device could be opened");
}

}  // namespace
