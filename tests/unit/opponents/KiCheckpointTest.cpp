// Route checkpoints: the crossing line and its half-plane test, flattening, and the route look-ups.
#include "opponents/KiCheckpoint.h"

#include <gtest/gtest.h>

#include "opponents/KIUtils.h"
#include "unit/opponents/OpponentTestSupport.h"

namespace {

TEST(KiCheckpoint, CrossingLineAndHalfPlane) {
    const KiCheckpoint c({10, 0, 5}, {1, 0, 0}, false, false, false, false);
    EXPECT_EQ(c.orthogonalLine.Item1, glm::vec3(10, 0, 35));  // position + 30 (-n.z, 0, n.x)
    // The same offset taken away: 5 - 30 = -25, which with the other end at 35 makes the segment
    // 60 m long.
    EXPECT_EQ(c.orthogonalLine.Item2, glm::vec3(10, 0, -25));
    const struct {
        glm::vec3 point;
        bool crossed;
    } cases[] = {
        {{9.9f, 0, 5}, false},   // just before the line
        {{10, 7, 5}, true},      // on it, heights ignored
        {{11, 0, 500}, true},    // beyond, far to the side of the 60 m segment
        {{-100, 0, 5}, false},
    };
    // The results follow the sign of the offset along the normal: 9.9 - 10 is negative and not
    // crossed, 10 - 10 is zero and already counts. The ends of the segment set no limit, so a car
    // passing far to the side still makes progress.
    for (const auto& k : cases) EXPECT_EQ(c.HasCrossedLine(k.point), k.crossed) << k.point.x << " " << k.point.z;
}

// With normal (0, 1, 0) the sideways offset is 30 times zero, so both ends fall on the position.
// No direction is left to measure along, and points on either side count as crossed: such a
// checkpoint never holds a car back.
TEST(KiCheckpoint, NormalWithoutHorizontalPartCollapsesTheLine) {
    const KiCheckpoint c({3, 2, 1}, {0, 1, 0}, false, false, false, false);
    EXPECT_EQ(c.orthogonalLine.Item1, glm::vec3(3, 2, 1));
    EXPECT_EQ(c.orthogonalLine.Item2, glm::vec3(3, 2, 1));
    for (const glm::vec3 p : {glm::vec3(-50, 0, 0), glm::vec3(1000, 9, -7)}) EXPECT_TRUE(c.HasCrossedLine(p));
}

TEST(KiCheckpoint, FlattenPutsThePointAtHeightOneAndLevelsTheNormal) {
    // The first flag asks for flattening: height 12 becomes 1, and the normal loses its 0.5, which
    // leaves (0, 0, 1), already of length one. The second flag marks a place to recover at, the
    // fourth the start.
    const KiCheckpoint c({4, 12, 6}, {0, 0.5f, 1}, true, true, false, true, 7);
    EXPECT_EQ(c.position, glm::vec3(4, 1, 6));
    EXPECT_EQ(c.normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(c.index, 7);
    EXPECT_FALSE(c.decisionCheckpoint);
    // {0, 0} is also the address of a real checkpoint, so the pair alone cannot tell that no
    // alternative was set.
    EXPECT_EQ(c.conditionAlternativeCheckpoint, (Pair<int32_t, int32_t>{0, 0}));
    EXPECT_TRUE(c.possibleRecoverCheckpoint);
    EXPECT_TRUE(c.startAndTargetCheckpoint);
}

TEST(KIUtils, RouteLookUps) {
    // Six checkpoints have the indices 0 to 5, so 4 leads to 5 and 5 wraps to 0.
    RouteOption option = opponents_test::CircleRoute(6);
    EXPECT_EQ(KIUtils::GetNextCheckpointIndex(option, 4), 5);
    EXPECT_EQ(KIUtils::GetNextCheckpointIndex(option, 5), 0);
    // Index 0 is cleared and two later ones are marked, which shows that the lowest marked index
    // wins and that 0 is not simply returned.
    option[0].startAndTargetCheckpoint = false;
    option[3].startAndTargetCheckpoint = true;
    option[4].startAndTargetCheckpoint = true;
    EXPECT_EQ(KIUtils::FindStartCheckpointIndex(option), 3);
    option[3].startAndTargetCheckpoint = option[4].startAndTargetCheckpoint = false;
    EXPECT_EQ(KIUtils::FindStartCheckpointIndex(option), 0);  // with the error logged
}

TEST(KIUtils, ClosestRespawnableCheckpoint) {
    RouteOptions options(2);
    // From the origin, the recoverable checkpoints of both options are 10 m away. The one at z = 3
    // is nearer, but its recover flag is off.
    options[0] = {KiCheckpoint({10, 0, 0}, {0, 0, 1}, false, true, false, false, 0),
                  KiCheckpoint({0, 0, 3}, {0, 0, 1}, false, false, false, false, 1)};
    options[1] = {KiCheckpoint({-10, 0, 0}, {0, 0, 1}, false, true, false, false, 0),
                  KiCheckpoint({0, 0, 20}, {0, 0, 1}, false, true, false, false, 1)};
    // Equal distances in both options: the first found wins; a closer one that cannot take a car does not count.
    EXPECT_EQ(KIUtils::FindClosestRespawnableCheckpoint({0, 0, 0}, options), std::make_pair(0, 0));
    // From z = 15 the checkpoint at z = 20 is 5 m away, while those at x = 10 and x = -10 are
    // about 18 m away, so option 1, index 1 wins.
    EXPECT_EQ(KIUtils::FindClosestRespawnableCheckpoint({0, 0, 15}, options), std::make_pair(1, 1));
    for (auto& option : options)
        for (auto& c : option) c.possibleRecoverCheckpoint = false;
    // Routes without a recoverable checkpoint and no routes at all both give (-1, -1), so a caller
    // must test for it before using the pair as indices.
    EXPECT_EQ(KIUtils::FindClosestRespawnableCheckpoint({0, 0, 0}, options), std::make_pair(-1, -1));
    EXPECT_EQ(KIUtils::FindClosestRespawnableCheckpoint({0, 0, 0}, RouteOptions{}), std::make_pair(-1, -1));
}

}  // namespace
