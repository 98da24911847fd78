// The roadside look: props stay off the road and its shoulders (they have no colliders, so a car
// must never meet one), the gantry's posts stand beside the shoulders, and kerbs sit in the bends.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "trackgen/RoadModel.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

// Returns one position per vertex line, in file order and in the mesh's own space; callers add the
// node's position to get the place on the map. Repeated vertices are kept, so the size of the
// result also serves as the measure of how heavy a mesh is.
std::vector<glm::vec3> objVertices(const std::string& obj) {
    std::vector<glm::vec3> out;
    std::istringstream in(obj);
    for (std::string line; std::getline(in, line);) {
        // The space after the letter matters: "vt" and "vn" lines also start with v, and reading
        // them as positions would add false points.
        if (line.rfind("v ", 0) != 0) continue;
        std::istringstream l(line.substr(2));
        glm::vec3 v;
        l >> v.x >> v.y >> v.z;
        out.push_back(v);
    }
    return out;
}

// Where each mesh of a template stands: its node's position plus its parents' (the look's nodes
// are not turned), keyed by the mesh's file path.
std::map<std::string, glm::vec3> meshPositions(const nlohmann::json& n, glm::vec3 parent = glm::vec3(0.0f)) {
    std::map<std::string, glm::vec3> out;
    glm::vec3 at = parent;
    // A node without a position stands at its parent's origin. Offsets add up on the way down: a
    // parent at (10, 0, 0) with a child at (0, 2, 0) puts the child's mesh at (10, 2, 0).
    if (n.contains("position")) at += glm::vec3(n["position"][0], n["position"][1], n["position"][2]);
    // Templates name a mesh without its extension while the generated files are keyed with it, so
    // ".obj" is added here to let callers look up both maps with one path.
    for (const auto& c : n.value("components", nlohmann::json::array()))
        if (c["type"] == "MeshRenderer" && c.contains("mesh")) out[c["mesh"].get<std::string>() + ".obj"] = at;
    // merge does not overwrite a key already present: if two nodes draw the same mesh, the
    // position found first stays, with a parent's own meshes ahead of its children's.
    for (const auto& child : n.value("children", nlohmann::json::array())) out.merge(meshPositions(child, at));
    return out;
}

// Depth-first search that tests a node before its children and returns the first match, or null
// when the name occurs nowhere below. The pointer is valid only as long as the tree passed in
// lives unchanged.
const nlohmann::json* findNode(const nlohmann::json& n, const std::string& name) {
    if (n.value("name", "") == name) return &n;
    if (!n.contains("children")) return nullptr;
    for (const auto& child : n["children"])  // by reference: the answer points into the tree
        if (const auto* found = findNode(child, name)) return found;
    return nullptr;
}

// Moves each vertex of the props and the gantry to its place on the map, projects it onto the road
// and compares its distance with the half width plus shoulder there. Checking vertices rather than
// node positions catches a prop that stands clear but leans over the road.
TEST(Scenery, PropsStandClearOfTheRoadAndTheGantryBesideTheShoulders) {
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        const trackgen::RoadModel road(design);
        const auto generated = trackgen::generateTrack(design);
        const std::string meshes = "Maps/" + design.scene + "/Meshes/";
        const auto positions = meshPositions(nlohmann::json::parse(generated.at("Maps/" + design.scene + "/Track.template.json")));
        size_t props = 0;
        for (const auto& [path, bytes] : generated) {
            // The prefix takes in the props' further detail levels too, so a simplified mesh may
            // not reach the road either.
            const bool prop = path.rfind(meshes + "Props_", 0) == 0;
            const bool gantry = path == meshes + "StartGantry.obj";
            if (!prop && !gantry) continue;
            // Checked before the lookup below, where at() would throw without saying which mesh
            // has no node.
            ASSERT_TRUE(positions.count(path)) << path << " is in no node of the track";
            for (glm::vec3 v : objVertices(bytes)) {
                v += positions.at(path);
                const auto p = road.project({v.x, v.z});
                // The width is taken at the lap point nearest the vertex, since it may differ
                // along the lap. With a 10 m road and 2 m shoulders the corridor is 7 m, so a
                // prop's vertex must lie more than 9 m out and a gantry post's more than 7 m.
                const float corridor = road.frameAt(p.s).width_m * 0.5f + design.shoulderWidth_m;
                if (prop) {
                    // This counts vertices, not whole props, so the limit of 300 further down is a
                    // number of vertices summed over the parts and their detail levels.
                    ++props;
                    ASSERT_GT(p.distance_m, corridor + 2.0f) << path << " reaches the road at lap metre " << p.s;
                } else if (v.y < p.surfaceHeight_m + 4.0f) {
                    // Below the banner only the posts: beside the shoulders, where a car meets them as a wall.
                    ASSERT_GT(p.distance_m, corridor) << path << " stands on the road";
                }
            }
        }
        // A design may leave scenery out, and then having no props is right. Where it asks for
        // scenery, this keeps the distance checks from passing merely because there was nothing to
        // check.
        if (design.scenery) {
            EXPECT_GT(props, 300u) << design.scene << ": hardly any scenery";
        }
    }
}

// Looks at the first design only. The walk covers the Scenery node and its descendants, so
// colliders elsewhere in the track do not count.
TEST(Scenery, TheLookIsInTheTrackTemplateWithOnlyTheGantrySolid) {
    const auto design = trackgen::TrackDesign::load(trackgen_test::designFiles().front());
    const auto generated = trackgen::generateTrack(design);
    const auto track = nlohmann::json::parse(generated.at("Maps/" + design.scene + "/Track.template.json"));
    const nlohmann::json* scenery = nullptr;
    // Iterates by reference because the address is kept after the loop; a copy would leave the
    // pointer dangling.
    for (const auto& child : track["children"])
        if (child["name"] == "Scenery") scenery = &child;
    ASSERT_NE(scenery, nullptr);
    int colliders = 0;
    // A std::function rather than auto, because the lambda has to call itself by name.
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
    // The checks inside the walk run only when a collider is met, so without this count a gantry
    // that had lost its collider would pass.
    EXPECT_EQ(colliders, 1);
}

TEST(Scenery, EachPropsPartSwitchesBetweenFewerPropsFurtherOff) {
    // Counted across the designs, so one design may have no part with a third level as long as
    // another has. The vertex sums below start again for each design.
    size_t threeLevels = 0;
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        if (!design.scenery) continue;
        SCOPED_TRACE(design.scene);
        const auto generated = trackgen::generateTrack(design);
        const auto track = nlohmann::json::parse(generated.at("Maps/" + design.scene + "/Track.template.json"));
        const nlohmann::json* props = findNode(track, "Props");
        ASSERT_NE(props, nullptr);
        size_t nearLevels = 0, middleLevels = 0;
        for (const auto& part : (*props)["children"]) {
            const std::string name = part["name"];
            // With exactly one component, index 0 below must be the level switcher.
            ASSERT_EQ(part["components"].size(), 1u) << name;
            const auto& lod = part["components"][0];
            EXPECT_EQ(lod["type"], "CustomLODSystem");
            EXPECT_LT(lod["distance0"].get<float>(), lod["distance1"].get<float>()) << name;
            EXPECT_LT(lod["distance1"].get<float>(), lod["distance2"].get<float>()) << name;
            const auto& levels = part["children"];
            ASSERT_GE(levels.size(), 2u) << name << ": the near level and at least one further off";
            ASSERT_LE(levels.size(), 3u) << name;
            threeLevels += levels.size() == 3 ? 1 : 0;
            // Starts at the largest value so that the near level passes. After that, 900, 400, 100
            // vertices pass, and so do 900, 900, but 900, 950 fails.
            size_t previous = SIZE_MAX;
            // The index ties three things together: the child's order, its "_LOD" suffix and its
            // mesh file. A level without an "active" member counts as on, so the further levels
            // must switch it off explicitly.
            for (size_t level = 0; level < levels.size(); ++level) {
                const std::string lodName = name + "_LOD" + std::to_string(level);
                EXPECT_EQ(levels[level]["name"], lodName);
                // Only the near level is on before the switcher first runs (a view without the race camera).
                EXPECT_EQ(levels[level].value("active", true), level == 0) << lodName;
                const std::string& obj = generated.at("Maps/" + design.scene + "/Meshes/" + lodName + ".obj");
                const size_t vertices = objVertices(obj).size();
                EXPECT_LE(vertices, previous) << lodName << " is heavier than the level before it";
                EXPECT_GT(vertices, 0u) << lodName;
                previous = vertices;
                if (level == 0) nearLevels += vertices;
                if (level == 1) middleLevels += vertices;
            }
        }
        // A single part may keep the same vertex count from one level to the next, but over the
        // whole design the second level must be strictly lighter, so at least one part has to drop
        // something.
        EXPECT_LT(middleLevels, nearLevels) << "further off, nothing is left out";
    }
    EXPECT_GT(threeLevels, 0u) << "no part keeps its landmarks far off";
}

TEST(Scenery, WaterIsATexturedSurfaceThatDrifts) {
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        if (design.ponds.empty()) continue;
        SCOPED_TRACE(design.scene);
        const auto generated = trackgen::generateTrack(design);
        // Kept without an extension, because that is how the renderer component names the texture;
        // ".png" is added for the generated file.
        const std::string texture = "Maps/" + design.scene + "/Textures/Water";
        ASSERT_TRUE(generated.count(texture + ".png"));
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(generated.at(texture + ".png").substr(1, 3), "PNG");
        const auto track = nlohmann::json::parse(generated.at("Maps/" + design.scene + "/Track.template.json"));
        for (const auto& pond : design.ponds) {
            const nlohmann::json* node = findNode(track, "Pond_" + pond.name);
            ASSERT_NE(node, nullptr);
            // The flags gather over the node's components, so their order does not matter. A
            // ScrollTexture with speed (0, 0) does not count as drifting.
            bool textured = false, drifts = false;
            for (const auto& c : (*node)["components"]) {
                textured = textured || (c["type"] == "MeshRenderer" && c.value("texture", "") == texture);
                drifts = drifts || (c["type"] == "ScrollTexture" && glm::length(glm::vec2(c["speed"][0], c["speed"][1])) > 0.0f);
            }
            EXPECT_TRUE(textured) << pond.name;
            EXPECT_TRUE(drifts) << pond.name;
            const std::string& obj = generated.at("Maps/" + design.scene + "/Meshes/Pond_" + pond.name + ".obj");
            // The leading newline ties the match to the start of a line. Without texture
            // coordinates the texture and its drift would have nothing to act on.
            EXPECT_NE(obj.find("\nvt "), std::string::npos) << pond.name << " has no texture coordinates";
        }
    }
}

}  // namespace
