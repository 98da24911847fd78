// OBJ mesh files: what is read, how fronts are decided, and clear errors for broken files.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/MeshAssets.h"
#include "engine/render/ObjFile.h"

namespace {

using engine::ObjFile;

// Short OBJ texts go through two stages that are checked apart. ObjFile::parse keeps the file's
// structure, with zero-based indices for each triangle corner, and MeshAssets::build turns that
// into a mesh, mixing vertex colours with material colours matched by name. Build also settles
// which side of a triangle is the front, from the normals in the file or, without them, from the
// winding. Broken geometry makes parse throw a ResourceError, while the material library parser
// falls back to a default colour.
TEST(ObjFile, ReadsCornersPolygonsColoursAndMaterials) {
    const auto obj = ObjFile::parse(
        "# a quad and a triangle\n"
        "mtllib parts.mtl\n"
        "v 0 0 0 1 0 0\r\n"
        "v 0 1 0 1 0 0\n"
        "v 1 1 0 1 0 0\n"
        "v 1 0 0 1 0 0\n"
        "vt 0 0\nvt 1 1\n"
        "vn 0 0 -1\n"
        "o Body\ns off\n"
        "usemtl Paint\n"
        "f 1/1/1 2/2/1 3/2/1 4/1/1\n"
        "usemtl Glass\n"
        "f -4//1 -3//1 -2//1\n",
        "test.obj");
    ASSERT_EQ(obj.positions.size(), 4u);
    ASSERT_EQ(obj.colours.size(), 4u);
    ASSERT_EQ(obj.triangles.size(), 3u);  // the quad as a fan of two
    EXPECT_EQ(obj.triangles[1].corners[2].position, 3);
    EXPECT_EQ(obj.triangles[1].corners[2].uv, 0);
    EXPECT_EQ(obj.triangles[2].corners[0].position, 0);  // -4 of four
    EXPECT_EQ(obj.triangles[2].corners[0].uv, -1);
    EXPECT_EQ(obj.materialLibrary, "parts.mtl");
    ASSERT_EQ(obj.materialNames.size(), 2u);
    EXPECT_EQ(obj.triangles[0].material, 0);
    EXPECT_EQ(obj.triangles[2].material, 1);

    const auto mesh = engine::MeshAssets::build(obj, "test", {{"Paint", {1, 1, 1, 1}}, {"Glass", {0, 0, 1, 0.5f}}});
    ASSERT_EQ(mesh->triangleCount(), 3u);
    EXPECT_EQ(mesh->vertices[0].colour, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(mesh->vertices[6].colour, glm::u8vec4(0, 0, 0, 128));  // red vertex tinted blue
    for (const auto& v : mesh->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(ObjFile, FileNormalsDecideTheFront) {
    // Wound the other way from our clockwise convention, but the normals say it faces -z.
    const auto obj = ObjFile::parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -1\nf 1//1 2//1 3//1\n", "n.obj");
    const auto mesh = engine::MeshAssets::build(obj, "n");
    EXPECT_EQ(mesh->vertices[0].normal, glm::vec3(0, 0, -1));
    // In file order these corners would face +z, as the bare build below shows. Build has to
    // reorder them so that the winding agrees with the stored normal; otherwise the lighting and
    // the visible side would contradict each other.
    EXPECT_GT(glm::dot(engine::faceNormal(mesh->vertices[0].position, mesh->vertices[1].position,
                                          mesh->vertices[2].position),
                       glm::vec3(0, 0, -1)),
              0.99f);
    // Without normals the winding alone decides: the same triangle faces +z.
    const auto bare = engine::MeshAssets::build(ObjFile::parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "b.obj"), "b");
    EXPECT_EQ(bare->vertices[0].normal, glm::vec3(0, 0, 1));
}

TEST(ObjFile, BrokenFilesNameTheLine) {
    // Each text is paired with a fragment its error message must contain. Indices count from 1, so
    // 0 is refused; with three vertices, index 4 is out of range; and a file that gives a colour
    // to one vertex but not to the next is refused too.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"v 0 0 0\nv 1 0\n", "bad.obj:2:"},
        {"v 0 0 x\n", "bad.obj:1:"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "at least 3"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n", "out of range"},
        {"v 0 0 0\nf 0 1 1\n", "bad vertex index"},
        {"v 0 0 0\nv 0 1 0\nv 1 1 0\nf 1/5 2 3\n", "texture coordinate index 5"},
        {"v 0 0 0 1 1 1\nv 1 0 0\n", "colour"},
        {"v 0 0 0 nan 1 1\n", "not a number"},
    };
    for (const auto& c : cases) {
        // Adds the offending text to any failure below, since all cases share the same check
        // lines.
        SCOPED_TRACE(c.text);
        try {
            ObjFile::parse(c.text, "bad.obj");
            // Reached only if parse accepted the broken text.
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ObjFile, MaterialLibraryColours) {
    const auto colours = engine::parseMtlColours("newmtl Paint\nKd 1 0.5 0\nd 0.25\nnewmtl Broken\nKd x y z\n");
    // The material with unreadable numbers still gets its entry, so its name can be found.
    ASSERT_EQ(colours.size(), 2u);
    // Kd supplies the first three components and d the alpha.
    EXPECT_EQ(colours[0].second, glm::vec4(1, 0.5f, 0, 0.25f));
    // A bad Kd line raises no error here; the material stays opaque white.
    EXPECT_EQ(colours[1].second, glm::vec4(1, 1, 1, 1));
}

}  // namespace
