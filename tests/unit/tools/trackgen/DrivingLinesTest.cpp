// The generated ideal lines and opponent route files: in the formats the game reads, knot 0 and
// checkpoint 0 on the start line, both directions driven the right way round.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "core/BezierCurve.h"
#include "core/BezierKnot.h"
#include "core/BezierSpline.h"
#include "trackgen/DrivingLines.h"
#include "trackgen/RoadModel.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

// Generates each design's files in memory, reads them back through the game's curve parser or as
// JSON, and measures the result against a road model built from the same design. A track keeps
// design and files together, because the file names are derived from the design's scene, a
// direction (0 or 1) and an option (0 or 1). The detour test skips the files and queries the
// racing line directly.
struct Track {
    trackgen::TrackDesign design;
    trackgen::GeneratedFiles files;
};

// Loads and generates every design anew on each call, so the tests share no state but each pays
// for the full generation.
std::vector<Track> tracks() {
    std::vector<Track> out;
    for (const auto& file : trackgen_test::designFiles()) {
        auto design = trackgen::TrackDesign::load(file);
        auto files = trackgen::generateTrack(design);
        // The design is moved only after generateTrack has used it; moving it earlier would
        // generate from an emptied object.
        out.push_back({std::move(design), std::move(files)});
    }
    return out;
}

// Drops the height so that distances and headings are compared on the ground plane, where slopes
// and the line's lift above the road do not count.
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

TEST(DrivingLines, IdealLinesParseAndRunFromTheStartLineInTheirDirection) {
    for (const auto& track : tracks()) {
        const trackgen::RoadModel road(track.design);
        const glm::vec3 start = road.frameAt(0.0).centre;
        for (int d = 0; d < 2; ++d)
            for (int o = 0; o < 2; ++o) {
                SCOPED_TRACE(track.design.scene + " direction " + std::to_string(d) + " option " + std::to_string(o));
                const auto& text = track.files.at(trackgen::idealLineResourcePath(track.design.scene, d, o) + ".txt");
                const auto curve = BezierCurve::GenerateFromText(text, "generated", glm::vec3(0.0f), 10, 2, false);
                ASSERT_GE(curve->GetSplineCount(), 8);
                const glm::vec3 knot0 = curve->GetFirstBezierPoint()->Center;
                // Half the road's width is allowed because a racing line need not cross the start
                // at the centre.
                EXPECT_LT(glm::length(flat(knot0 - start)), road.frameAt(0.0).width_m * 0.5f);
                // The first segment heads the way the direction is driven.
                const glm::vec3 heading = BezierSpline::EstimateNormal(0.5f, *curve->GetSplineByKnot1Index(0));
                const glm::vec3 normalForward = road.frameAt(0.0).forward;
                // The road's forward vector points along direction 0, so the sign is flipped for
                // direction 1. For unit vectors a dot product above 0.9 means less than about 26
                // degrees apart.
                EXPECT_GT(glm::dot(flat(heading), normalForward) * (d == 0 ? 1.0f : -1.0f), 0.9f);
                // A lap of the ideal line is about a lap of the road.
                EXPECT_NEAR(curve->EstimateLength(), road.length(), road.length() * 0.05);
                // Every sampled point lies over the road, within its edges.
                for (const auto& spline : curve->Splines())
                    for (const glm::vec3& p : spline->SubPoints) {
                        const auto height = road.roadHeightAt({p.x, p.z});
                        // The height is empty when the point is not over the road, so this has to
                        // stop the test before the value is read below.
                        ASSERT_TRUE(height.has_value()) << "off the road at " << p.x << ", " << p.z;
                        EXPECT_NEAR(p.y - *height, trackgen::kIdealLineLift_m, 0.35f);
                    }
            }
    }
}

TEST(DrivingLines, OptionOneLeavesOptionZeroOnlyInsideItsDetour) {
    for (const auto& track : tracks()) {
        const trackgen::RoadModel road(track.design);
        for (int d = 0; d < 2; ++d) {
            const auto ranges = [&] {
                std::vector<trackgen::Detour> r;
                for (const auto& detour : track.design.detours)
                    if (detour.direction == d) r.push_back(detour);
                return r;
            }();
            // Without a detour in this direction the two options would be the same line, and the
            // loop below would have no difference to find.
            ASSERT_FALSE(ranges.empty()) << track.design.scene << " has no second option in direction " << d;
            float largest = 0.0f;
            for (double s = 0.0; s < road.length(); s += 5.0) {
                const float gap = std::abs(trackgen::racingLineLateral(road, d, 1, s) - trackgen::racingLineLateral(road, d, 0, s));
                const float u = static_cast<float>(s / road.length());
                // The bounds are exclusive: a sample exactly at a detour's from or to counts as
                // outside, so the lines must already have met there.
                const bool inside = std::any_of(ranges.begin(), ranges.end(),
                                                [u](const auto& r) { return u > r.from && u < r.to; });
                if (!inside) {
                    EXPECT_FLOAT_EQ(gap, 0.0f) << "at lap fraction " << u;
                }
                largest = std::max(largest, gap);
            }
            // The largest gap is taken over the whole lap, and since samples outside must be
            // equal, more than a metre here proves that a detour really moves the line.
            EXPECT_GT(largest, 1.0f) << track.design.scene << " direction " << d;
        }
    }
}

TEST(DrivingLines, RouteFilesValidate) {
    for (const auto& track : tracks()) {
        for (int d = 0; d < 2; ++d) {
            // Lives outside the option loop so that the decision checkpoints of both options can
            // be compared once both files have been read.
            std::vector<std::vector<glm::vec3>> decisions(2);
            for (int o = 0; o < 2; ++o) {
                SCOPED_TRACE(track.design.scene + " direction " + std::to_string(d) + " option " + std::to_string(o));
                const auto& text = track.files.at(trackgen::routeResourcePath(track.design.scene, d, o) + ".json");
                const auto list = nlohmann::json::parse(text);
                ASSERT_TRUE(list.is_array());
                ASSERT_GE(list.size(), 5u);
                int starts = 0;
                std::vector<glm::vec3> positions;
                for (size_t i = 0; i < list.size(); ++i) {
                    const auto& c = list[i];
                    const auto vec = [](const nlohmann::json& v) {
                        return glm::vec3(v.at("X").get<float>(), v.at("Y").get<float>(), v.at("Z").get<float>());
                    };
                    const glm::vec3 p = vec(c.at("SerializablePosition"));
                    const glm::vec3 n = vec(c.at("SerializableNormal"));
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                    // Together with the unit length below, this makes the normal purely
                    // horizontal, so a checkpoint stands upright even on a slope.
                    EXPECT_EQ(n.y, 0.0f);
                    EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
                    // The stored index must equal the position in the array, leaving no gaps or
                    // duplicates.
                    EXPECT_EQ(c.at("Index").get<int>(), static_cast<int>(i));
                    EXPECT_FALSE(c.at("ConditionCheckpoint").get<bool>());
                    if (c.at("StartAndTargetCheckpoint").get<bool>()) ++starts;
                    if (c.at("DecisionCheckpoint").get<bool>()) decisions[static_cast<size_t>(o)].push_back(p);
                    positions.push_back(p);
                }
                // One start checkpoint in total, and the next check places it first; a second one
                // anywhere in the list would fail here.
                EXPECT_EQ(starts, 1);
                EXPECT_TRUE(list[0].at("StartAndTargetCheckpoint").get<bool>());
                const float spacing = track.design.routeSpacing_m;
                for (size_t i = 0; i < positions.size(); ++i) {
                    // The modulo closes the loop, so the gap from the last checkpoint back to the
                    // first is held to the same limits. With a spacing of 20 m, gaps between 10
                    // and 32 m pass.
                    const float gap = glm::length(flat(positions[(i + 1) % positions.size()] - positions[i]));
                    EXPECT_GT(gap, spacing * 0.5f) << "after checkpoint " << i;
                    EXPECT_LT(gap, spacing * 1.6f) << "after checkpoint " << i;
                }
            }
            // Both options decide at the same places: where their lines part and join.
            ASSERT_EQ(decisions[0].size(), decisions[1].size());
            // A detour has to be left and rejoined, which takes at least two decisions.
            EXPECT_GE(decisions[0].size(), 2u);
            // Pairs are matched by index, which relies on the equal counts asserted above and on
            // both files listing their decisions in the same order.
            for (size_t i = 0; i < decisions[0].size(); ++i) EXPECT_LT(glm::length(decisions[0][i] - decisions[1][i]), 1.0f);
        }
    }
}
