// Runs the built game as a player would, with its own scratch data folder, and keeps what it said.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

// Starts the game through the shell and hands back its exit code and both output streams as text.
// The fixture's constructor clears and creates a scratch folder, store() fills its storage, run()
// points the game at it and reads the redirected streams back, and the destructor removes the
// folder. Runs within one test share the data folder, so files left by one are there for the next.
struct GameRun {
    int exitCode = -1;
    std::string out, err;
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// A file that cannot be opened reads as empty text.
inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameProcess : public ::testing::Test {
protected:
    GameProcess() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(TILTRALLY_TEST_OUTPUT_DIR) /
               (std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(data() / "storage");
    }
    ~GameProcess() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path data() const { return dir_ / "data"; }
    void store(const std::string& file, const std::string& text) { std::ofstream(data() / "storage" / file) << text; }

    // Runs the game with `arguments` (shell words) after `environment` (NAME=value words).
    GameRun run(const std::string& arguments, const std::string& environment = "") {
        const std::string command = "env " + environment + " '" + std::string(TILTRALLY_GAME) + "' " + arguments +
                                    " --data-dir '" + data().string() + "' >'" + (dir_ / "out").string() + "' 2>'" +
                                    (dir_ / "err").string() + "'";
        const int status = std::system(command.c_str());
        GameRun r;
        // std::system returns a wait status, not an exit code: on Linux an exit with 3 arrives as
        // 768, and WEXITSTATUS turns it back into 3.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace app_test
