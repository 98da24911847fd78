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

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HandSetPolicy, CommittedFileMatchesAFreshOne) {
    const auto fresh = std::filesystem::temp_directory_path() / ("tiltrally-handset-" + std::to_string(::getpid()) + ".json");
    engine::PolicyFile::save(train::MakeHandSetPolicy(), fresh);
    const auto committed = engine::Resources::requireFile("ML-KI/Brains/HandSetStandIn", {".json"});
    EXPECT_EQ(readAll(committed), readAll(fresh)) << "remake it with: train handset --out assets/ML-KI/Brains/HandSetStandIn.json";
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
    for (const auto& k : cases) {
        const float observations[8] = {0.5f, 1.0f, k.angle, 0.1f, -0.1f, 0.0f, 0.2f, 0.0f};
        policy.decide(observations, actions, workspace);
        EXPECT_EQ(actions.discrete[0], k.steer) << k.angle;
        EXPECT_EQ(actions.discrete[1], 2);
        EXPECT_EQ(actions.discrete[2], 0);
    }
}

}  // namespace
