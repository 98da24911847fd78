// Collision mesh parsing: OBJ faces and indices, JSON arrays, and the checks on bad input.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/physics/TriangleMesh.h"

namespace {

// Feeds small OBJ texts and JSON objects to the mesh parsers and checks the indices they give, or
// the error raised for bad input.
TEST(TriangleMeshParse, ObjSplitsPolygonsAsFansAndResolvesIndexForms) {
    // OBJ counts from 1, and -1 means the latest vertex, so the face is 0, 1, 2, 3 and fans out
    // from its first corner. One line ends in CR LF, which must not spoil its last number.
    const auto mesh = engine::TriangleMesh::parseObj(
        "o road\nv 0 0 0\nv 0 0 1\nv 1 0 1\r\nv 1 0 0\nvt 0 0\nvn 0 1 0\nf 1/1/1 2//1 3 -1\n", "test");
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(TriangleMeshParse, BadInputIsAnErrorNamingTheSource) {
    // In turn: two coordinates, a face with two corners, index 0, a reach back past the first
    // vertex, and a number too large for a float.
    const char* objs[] = {"v 0 0\n", "v 0 0 0\nf 1 1\n", "v 0 0 0\nf 0 1 1\n", "v 0 0 0\nf 1 1 -2\n", "v 1e99 0 0\n"};
    for (const char* text : objs) {
        try {
            engine::TriangleMesh::parseObj(text, "Maps/Test");
            ADD_FAILURE() << text;
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("Maps/Test"), std::string::npos);
        }
    }
    using J = nlohmann::ordered_json;
    const J jsons[] = {J::array(), J{{"vertices", {0, 0, 0}}}, J{{"vertices", {0, 0, 0}}, {"indices", {0, 0, 1}}},
                       J{{"vertices", {0, 0, "x"}}, {"indices", {0, 0, 0}}},
                       J{{"vertices", {0, 0, 0}}, {"indices", {0, 0, -1}}}, J{{"vertices", {0, 0, 0}}, {"indices", {0, 0}}}};
    for (const auto& j : jsons) EXPECT_THROW(engine::TriangleMesh::fromJson(j, "Maps/Test"), engine::ResourceError) << j.dump();
    // A triangle that repeats one vertex is still accepted.
    EXPECT_NO_THROW(engine::TriangleMesh::fromJson(J{{"vertices", {0, 0, 0}}, {"indices", {0, 0, 0}}}, "ok"));
}

}  // namespace
