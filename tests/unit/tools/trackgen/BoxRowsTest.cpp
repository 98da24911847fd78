// Box rows beside the road: a tapered row's ends are wedges whose face toward the road starts
// taper_m into the end box, so a car running wide meets a slanted face, never a blunt one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "trackgen/BoxRows.h"
#include "trackgen/RoadModel.h"
#include "trackgen/Terrain.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

// Where along the lap the row's faces toward and away from the road reach, in metres.
struct FaceSpans {
    double nearFrom = std::numeric_limits<double>::max(), nearTo = -1.0;
    double farFrom = std::numeric_limits<double>::max(), farTo = -1.0;
};

FaceSpans spansOf(float taper_m, const char* side) {
    nlohmann::ordered_json json = trackgen_test::minimalDesign();
    // Three 12 m boxes on the first straight, 2 m beyond the road edge, 2.5 m deep.
    json["boxRows"] = nlohmann::ordered_json::parse(
        R"([{"from": 0.02, "to": 0.12, "offset_m": 2, "size_m": [12, 2.5], "heights_m": [2], "colours": [[1, 0, 0]]}])");
    json["boxRows"][0]["side"] = side;
    json["boxRows"][0]["taper_m"] = taper_m;
    const auto design = trackgen::TrackDesign::fromJson(json, "design");
    const trackgen::RoadModel road(design);
    const trackgen::Terrain terrain(road);
    FaceSpans spans;
    for (const auto& coloured : trackgen::boxRowMeshes(road, terrain))
        for (const glm::vec3& v : coloured.mesh.vertices()) {
            const trackgen::RoadProjection p = road.project(glm::vec2(v.x, v.z));
            const float beyondEdge = std::abs(p.lateral_m) - road.frameAt(p.s).width_m * 0.5f;
            const bool near = beyondEdge < 3.0f;  // the near face 2 m beyond the edge, the far face 4.5 m
            double& from = near ? spans.nearFrom : spans.farFrom;
            double& to = near ? spans.nearTo : spans.farTo;
            from = std::min(from, p.s);
            to = std::max(to, p.s);
        }
    return spans;
}

TEST(BoxRows, ATaperedRowEndsInWedgesOnEitherSide) {
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(side);
        const FaceSpans blunt = spansOf(0.0f, side);
        ASSERT_GT(blunt.farTo, blunt.farFrom + 30.0);  // three boxes and two gaps: 38 m
        EXPECT_NEAR(blunt.nearFrom, blunt.farFrom, 0.3);
        EXPECT_NEAR(blunt.nearTo, blunt.farTo, 0.3);

        const FaceSpans wedge = spansOf(8.0f, side);
        // The far face keeps the row's full length; the near face starts 8 m into the first box
        // and ends 8 m before the end of the last one (within a metre: the lap bends a little here,
        // so the two faces' places along it differ slightly).
        EXPECT_NEAR(wedge.farFrom, blunt.farFrom, 0.3);
        EXPECT_NEAR(wedge.farTo, blunt.farTo, 0.3);
        EXPECT_NEAR(wedge.nearFrom, blunt.nearFrom + 8.0, 1.0);
        EXPECT_NEAR(wedge.nearTo, blunt.nearTo - 8.0, 1.0);
    }
}

}  // namespace
