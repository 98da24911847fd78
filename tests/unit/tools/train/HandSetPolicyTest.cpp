// The hand-set stand-in policy: the committed file is what `train handset` writes, it says it is
// hand-set, and it steers toward the target at full throttle.
#include "train/HandSetPolicy.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ml/PolicyFile.h"

namespace {

// Holds hand-set policies to two things: the exact bytes of their committed assets and the actions
// chosen for known observations. The first test saves each freshly built policy to a temporary
// file and compares it with the committed asset through this helper, which reads in binary mode so
// that line endings count too. The second test needs no file: it passes observation vectors to
// decide() and reads the discrete actions back.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HandSetPolicy, CommittedFilesMatchFreshOnes) {
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's file.
    const auto fresh = std::filesystem::temp_directory_path() / ("tiltrally-handset-" + std::to_string(::getpid()) + ".json");
    const struct {
        engine::PolicyModel policy;
        const char* asset;
        const char* remake;
    } cases[] = {
        {train::MakeHandSetPolicy(), "ML-KI/Brains/HandSetStandIn", "train handset --out assets/ML-KI/Brains/HandSetStandIn.json"},
        {train::MakeLostKiHandSetPolicy(), "ML-KI/Brains/LostKiHandSetStandIn",
         "train --slot lostKIBrain handset --out assets/ML-KI/Brains/LostKiHandSetStandIn.json"},
    };
    for (const auto& c : cases) {
        // Both cases write to the same path, so each comparison has to finish before the next save
        // replaces the file.
        engine::PolicyFile::save(c.policy, fresh);
        const auto committed = engine::Resources::requireFile(c.asset, {".json"});
        EXPECT_EQ(readAll(committed), readAll(fresh)) << "remake it with: " << c.remake;
    }
    std::filesystem::remove(fresh);
}

TEST(HandSetPolicy, SteersAtTheTargetAtFullThrottleAndSaysItIsHandSet) {
    const engine::PolicyModel policy = train::MakeHandSetPolicy();
    EXPECT_EQ(policy.provenance().trainer, "hand-set");
    engine::MlpWorkspace workspace;
    engine::ActionBuffers actions;
    const struct {
        float angle;  // observation 3: angle to the target / 180
        int steer;    // action 0
    } cases[] = {{0.0f, 1}, {0.5f, 2}, {-0.5f, 0}, {0.03f, 1}, {0.05f, 2}, {-0.05f, 0}};
    // The small angles bracket a dead band around straight ahead: 0.03 (5.4 degrees) still gives
    // steer 1, while 0.05 and -0.05 (9 degrees) already give 2 and 0.
    for (const auto& k : cases) {
        const float observations[8] = {0.5f, 1.0f, k.angle, 0.1f, -0.1f, 0.0f, 0.2f, 0.0f};
        policy.decide(observations, actions, workspace);
        EXPECT_EQ(actions.discrete[0], k.steer) << k.angle;
        EXPECT_EQ(actions.discrete[1], 2);
        EXPECT_EQ(actions.discrete[2], 0);
    }
}

}  // namespace
