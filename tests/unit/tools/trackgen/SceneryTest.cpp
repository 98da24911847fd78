// The roadside look: props stay off the road and its shoulders (they have no colliders, so a car
// must never meet one), the gantry's posts stand beside the shoulders, and kerbs sit in the bends.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "trackgen/RoadModel.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

std::vector<glm::vec3> objVertices(const std::string& obj) {
    std::vector<glm::vec3> out;
    std::istringstream in(obj);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("v ", 0) != 0) continue;
        std::istringstream l(line.substr(2));
        glm::vec3 v;
        l >> v.x >> v.y >> v.z;
        out.push_back(v);
    }
    return out;
}

TEST(Scenery, PropsStandClearOfTheRoadAndTheGantryBesideTheShoulders) {
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        const trackgen::RoadModel road(design);
        const auto generated = trackgen::generateTrack(design);
        const std::string meshes = "Maps/" + design.scene + "/Meshes/";
        size_t props = 0;
        for (const auto& [path, bytes] : generated) {
            const bool prop = path.rfind(meshes + "Props_", 0) == 0;
            const bool gantry = path == meshes + "StartGantry.obj";
            if (!prop && !gantry) continue;
            for (const glm::vec3& v : objVertices(bytes)) {
                const auto p = road.project({v.x, v.z});
                const float corridor = road.frameAt(p.s).width_m * 0.5f + design.shoulderWidth_m;
                if (prop) {
                    ++props;
                    ASSERT_GT(p.distance_m, corridor + 2.0f) << path << " reaches the road at lap metre " << p.s;
                } else if (v.y < p.surfaceHeight_m + 4.0f) {
                    // Below the banner only the posts: beside the shoulders, where a car meets them as a wall.
                    ASSERT_GT(p.distance_m, corridor) << path << " stands on the road";
                }
            }
        }
        if (design.scenery) {
            EXPECT_GT(props, 300u) << design.scene << ": hardly any scenery";
        }
    }
}

TEST(Scenery, TheLookIsInTheTrackTemplateWithOnlyTheGantrySolid) {
    const auto design = trackgen::TrackDesign::load(trackgen_test::designFiles().front());
    const auto generated = trackgen::generateTrack(design);
    const auto track = nlohmann::json::parse(generated.at("Maps/" + design.scene + "/Track.template.json"));
    const nlohmann::json* scenery = nullptr;
    for (const auto& child : track["children"])
        if (child["name"] == "Scenery") scenery = &child;
    ASSERT_NE(scenery, nullptr);
    int colliders = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
        for (const auto& c : n.value("components", nlohmann::json::array()))
            if (c["type"] == "MeshCollider") {
                ++colliders;
                EXPECT_EQ(n["name"], "StartGantry");
                EXPECT_EQ(n["layer"], "WallPhysical");
            }
        for (const auto& child : n.value("children", nlohmann::json::array())) walk(child);
    };
    walk(*scenery);
    EXPECT_EQ(colliders, 1);
}

}  // namespace
