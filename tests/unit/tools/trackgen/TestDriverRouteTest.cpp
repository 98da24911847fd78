// The rule-based test driver's route checkpoints that trackgen writes: two options exactly where
// option 1's line leaves option 0's, an option kept only through a detour, targets on their line,
// and the template the scene builder collects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "trackgen/DrivingLines.h"
#include "trackgen/RoadModel.h"
#include "trackgen/TestDriverRoute.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

using trackgen::TestDriverCheckpoint;

// Gives direction 0 a detour over 0.3 to 0.5 of the lap and a weighted stretch over 0.6 to 0.7.
// They do not overlap, so each test sees one effect at a time, and direction 1 gets neither, which
// makes it the control.
trackgen::TrackDesign detourDesign() {
    auto json = trackgen_test::minimalDesign();
    json["detours"] = nlohmann::ordered_json::parse(R"([{"direction": 0, "from": 0.3, "to": 0.5, "offset_m": 3}])");
    json["testDriver"] = nlohmann::ordered_json::parse(
        R"({"spacing_m": 15, "stretches": [{"direction": 0, "from": 0.6, "to": 0.7, "strengthRadar": 2, "maxSpeed_ms": 12}]})");
    return trackgen::TrackDesign::fromJson(json, "detour");
}

}  // namespace

// Recomputes from the driving lines what each checkpoint should hold and compares it with the
// route, in both directions. The checkpoints are first grouped by index, where a group has one
// entry or, in a detour, two.
TEST(TestDriverRoute, OptionsFollowTheLinesAndAreKeptOnlyThroughADetour) {
    const auto design = detourDesign();
    const trackgen::RoadModel road(design);
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        const auto route = trackgen::testDriverCheckpoints(road, direction);
        std::map<int, std::vector<const TestDriverCheckpoint*>> byIndex;
        // The groups hold pointers into route, which must therefore stay unchanged while they are
        // in use.
        for (const auto& c : route) byIndex[c.index].push_back(&c);
        ASSERT_EQ(byIndex.begin()->first, 0);
        // The keys are distinct and sorted, so a first key of 0 and a last key of size minus 1
        // leave no room for gaps. Keys 0, 1, 3 would fail, as 3 is not 2.
        ASSERT_EQ(byIndex.rbegin()->first, static_cast<int>(byIndex.size()) - 1) << "indices 0..n-1 without gaps";
        int twoOptionIndices = 0;
        for (const auto& [index, list] : byIndex) {
            SCOPED_TRACE(index);
            // Within an index, the route must list option 0 before option 1.
            for (size_t o = 0; o < list.size(); ++o) EXPECT_EQ(list[o]->option, static_cast<int>(o));
            // Indices are spread evenly over the lap in driving direction, and normalS turns that
            // distance into the road's own lap metre. On a 600 m lap with 40 indices, index 10 is
            // 150 m into the drive.
            const double s = trackgen::normalS(road, direction, road.length() * index / byIndex.size());
            const float apart = std::abs(trackgen::racingLineLateral(road, direction, 1, s) -
                                         trackgen::racingLineLateral(road, direction, 0, s));
            EXPECT_EQ(list.size() == 2, apart > 0.3f) << "two options exactly where the lines part";
            twoOptionIndices += list.size() == 2;
            // The modulo makes the last index look ahead to index 0, as the route is a loop. The
            // subscript would insert a missing key, but the check for gaps above has ruled that
            // out.
            const bool nextHasTwo = byIndex[(index + 1) % static_cast<int>(byIndex.size())].size() == 2;
            // For groups of 1, 2, 2, 2, 1 options, changing is allowed, not, not, allowed,
            // allowed: the last index of a detour must already let the driver go back to the
            // single option.
            for (const auto* c : list) {
                // Else a driver would aim at an option the next index lacks.
                EXPECT_EQ(c->changeOptionAllowedHere, !(list.size() == 2 && nextHasTwo));
                const float onLine = trackgen::racingLineLateral(road, direction, c->option, s);
                // Unlike racingLineLateral, drivingFrame is given the distance driven, not the
                // road's lap metre. In direction 1 its right side is the road's left, which is why
                // the lateral offset changes sign in the next check.
                const trackgen::DrivingFrame frame = trackgen::drivingFrame(road, direction, road.length() * index / byIndex.size());
                EXPECT_NEAR(glm::dot(c->aim - c->position, frame.right), direction == 0 ? onLine : -onLine, 1e-3f);
                // For unit vectors, a dot product above 0.95 means they are less than about 18
                // degrees apart.
                EXPECT_GT(glm::dot(c->aimForward, c->forward), 0.95f) << "the aim heads along the road";
                EXPECT_GT(c->maxSpeed_ms, 2.0f);
            }
        }
        // Only direction 0 has a detour in this design.
        EXPECT_EQ(twoOptionIndices > 2, direction == 0);
        // The check above would still accept one or two double indices in direction 1; this one
        // demands none.
        EXPECT_TRUE(direction == 0 || twoOptionIndices == 0);
    }
}

// Direction 0 must show the stretch's values inside it and a radar weight of 1 outside, while
// direction 1 stays at 1 all round. Speed is compared only inside, since elsewhere the design
// gives no fixed value.
TEST(TestDriverRoute, StretchesSetWeightsAndSpeedHints) {
    const auto design = detourDesign();
    const trackgen::RoadModel road(design);
    int inStretch = 0;
    for (const auto& c : trackgen::testDriverCheckpoints(road, 0)) {
        const double u = c.roadS / road.length();
        // Both ends belong to the stretch, so a checkpoint at exactly 0.6 or 0.7 of the lap takes
        // its values.
        const bool inside = u >= 0.6 && u <= 0.7;
        inStretch += inside;
        EXPECT_EQ(c.strengthRadar, inside ? 2.0f : 1.0f) << u;
        if (inside) {
            EXPECT_EQ(c.maxSpeed_ms, 12.0f);
        }
        // The stretch sets no target weight, so this must stay at 1 inside it as well.
        EXPECT_EQ(c.strengthTarget, 1.0f);
    }
    // Keeps the test from passing when no checkpoint falls into the stretch.
    EXPECT_GT(inStretch, 0);
    for (const auto& c : trackgen::testDriverCheckpoints(road, 1)) EXPECT_EQ(c.strengthRadar, 1.0f) << "other direction";
}

TEST(TestDriverRoute, TemplateNamesTagsAndTargets) {
    const auto design = detourDesign();
    const trackgen::RoadModel road(design);
    const auto route = trackgen::testDriverCheckpoints(road, 0);
    const auto json = trackgen::testDriverRouteTemplate(road, 0);
    EXPECT_EQ(json["name"], "KICheckpoints_Direction0");
    // The loop pairs node i with checkpoint i, so the counts must agree before either is indexed.
    ASSERT_EQ(json["children"].size(), route.size());
    std::set<std::string> names;
    for (size_t i = 0; i < route.size(); ++i) {
        const auto& node = json["children"][i];
        const std::string name = node["name"];
        // Index first, then option: KI_Checkpoint_7_1 is option 1 of index 7.
        EXPECT_EQ(name, "KI_Checkpoint_" + std::to_string(route[i].index) + "_" + std::to_string(route[i].option));
        EXPECT_TRUE(names.insert(name).second) << "no index and option twice";
        EXPECT_EQ(node["tag"], "KI_Checkpoint");
        // The order of components is part of what is tested: the trigger comes first, the
        // checkpoint data second.
        EXPECT_EQ(node["components"][0]["isTrigger"], true);
        EXPECT_EQ(node["components"][1]["type"], "KI_Checkpoint");
        EXPECT_EQ(node["components"][1]["changeOptionAllowedHere"], route[i].changeOptionAllowedHere);
        ASSERT_EQ(node["children"].size(), 1u) << "the target is the last child";
        // The target's local offset, turned back by the trigger's yaw, lands on the aim point.
        const float yaw = glm::radians(static_cast<float>(node["euler"][1]));
        const auto& local = node["children"][0]["position"];
        const float x = local[0], z = local[2];
        // A positive yaw turns +z toward +x. At 90 degrees, a local offset of (0, 0, 5) becomes
        // (5, 0, 0) on the map.
        const glm::vec3 world = route[i].position + glm::vec3(x * std::cos(yaw) + z * std::sin(yaw), local[1].get<float>(),
                                                              -x * std::sin(yaw) + z * std::cos(yaw));
        EXPECT_NEAR(glm::distance(world, route[i].aim), 0.0f, 0.01f) << name;
    }
}
