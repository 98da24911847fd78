// Physics components made from template files, with collision meshes from files; broken assets
// give errors naming them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "support/PhysicsFixture.h"

namespace {

// Writes templates and meshes into a temporary folder, makes that folder the resource root and
// loads them through the engine's ordinary loading calls. Sound files are checked by reading the
// built components back and, for the track, by letting the car settle on the loaded mesh. Broken
// ones must raise a ResourceError. The resource root and both caches are shared by the whole
// process, so SetUp saves or clears them and TearDown puts them back.
class PhysicsTemplateTest : public testsupport::PhysicsFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("tiltrally-physics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Maps");
        // Must be read before setRoot replaces it, or TearDown would restore the temporary folder.
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
        // Tests reuse the same relative paths, so a cached asset from an earlier test could be
        // returned in place of the file just written.
        engine::Resources::clearCache();
        engine::TriangleMesh::clearCache();
        engine::registerPhysicsComponents();
    }
    void TearDown() override {
        engine::Resources::setRoot(previousRoot_);
        engine::Resources::clearCache();
        engine::TriangleMesh::clearCache();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. The folder must already exist; SetUp creates only Maps.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }

    std::filesystem::path dir_, previousRoot_;
};

TEST_F(PhysicsTemplateTest, TemplateBuildsBodiesAndCollidersWithTheirProperties) {
    // The single face has four corners and must be split into two triangles, which the triangle
    // count below checks.
    write("Maps/Road.obj", "# road\nv -10 0 -10\nv -10 0 10\nv 10 0 10\nv 10 0 -10\nf 1 2 3 4\n");
    write("Maps/Track.template.json", R"({"name": "Track", "children": [
        {"name": "Road", "components": [{"type": "MeshCollider", "mesh": "Maps/Road", "friction": 0.9,
                                          "frictionCombine": "Maximum"}]},
        {"name": "Car", "position": [0, 3, 0], "components": [
            {"type": "RigidBody", "mass": 1200, "drag": 0.1, "sleepingAllowed": false, "centerOfMass": [0, 0.7, 0]},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 2, "direction": 0, "center": [0, 0.4, 1]},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 2, "direction": 0, "center": [0, 0.4, -1]},
            {"type": "BoxCollider", "size": [1.6, 0.6, 3.5], "center": [0, 0.8, 0], "restitution": 0.2}]},
        {"name": "Checkpoint", "components": [{"type": "BoxCollider", "size": [20, 5, 1], "isTrigger": true}]}]})");
    auto& track = engine::Resources::instantiate("Maps/Track");
    auto* body = track.findChild("Car")->getComponent<engine::RigidBody>();
    // Stops here on null, since the lines below use the pointer.
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 1200.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
    EXPECT_FALSE(body->sleepingAllowed());
    EXPECT_EQ(body->centerOfMass(), glm::vec3(0, 0.7f, 0));
    // The car has two capsules and this returns one of them. Both have direction 0 and the same
    // body, so the checks hold for either.
    auto* capsule = track.findChild("Car")->getComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_EQ(capsule->attachedRigidBody(), body);
    auto* road = track.findChild("Road")->getComponent<engine::MeshCollider>();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->mesh()->triangleCount(), 2u);
    EXPECT_EQ(road->material().frictionCombine, engine::MaterialCombine::Maximum);
    EXPECT_TRUE(track.findChild("Checkpoint")->getComponent<engine::BoxCollider>()->isTrigger());

    steps(100);  // the car settles on the road mesh on its capsules
    // The capsules' centres are 0.4 above the pivot and their radius is 0.4, so they touch the
    // road when the pivot is at y = 0.
    EXPECT_NEAR(body->position().y, 0.0f, 0.05f);
    // The ray at x = 5, z = 5 is over the road, which reaches 10 m each way, but clear of the car
    // and of the checkpoint, which is only 1 m deep around z = 0.
    EXPECT_TRUE(engine::Physics::raycast({5, 5, 5}, {0, -1, 0}, 10.0f));
}

TEST_F(PhysicsTemplateTest, InlineMeshAndJsonMeshFile) {
    // The numbers are a flat run of x, y, z: nine of them make three vertices, and three indices
    // make one triangle.
    write("Maps/Wall.json", R"({"vertices": [0, 0, 0, 0, 4, 0, 4, 0, 0], "indices": [0, 1, 2]})");
    write("Maps/Walls.template.json", R"({"name": "Walls", "children": [
        {"name": "A", "components": [{"type": "MeshCollider", "mesh": "Maps/Wall"}]},
        {"name": "B", "components": [{"type": "MeshCollider", "vertices": [0, 0, 0, 0, 0, 1, 1, 0, 0],
                                        "indices": [0, 1, 2]}]}]})");
    auto& walls = engine::Resources::instantiate("Maps/Walls");
    EXPECT_EQ(walls.findChild("A")->getComponent<engine::MeshCollider>()->mesh()->triangleCount(), 1u);
    EXPECT_EQ(walls.findChild("B")->getComponent<engine::MeshCollider>()->mesh()->vertices.size(), 3u);
}

TEST_F(PhysicsTemplateTest, BrokenAssetsGiveErrorsNamingThem) {
    // In order: a face index beyond the two vertices given, a word in place of a number, a vertex
    // list that is not a multiple of three, and text that does not parse.
    const std::pair<const char*, const char*> broken[] = {
        {"Maps/BadIndex.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n"},
        {"Maps/BadNumber.obj", "v 0 zero 0\n"},
        {"Maps/BadJson.json", R"({"vertices": [0, 0], "indices": [0]})"},
        {"Maps/NotJson.json", "{vertices"},
    };
    for (const auto& [file, text] : broken) {
        write(file, text);
        std::string path = file;
        // Assets are asked for without their ending, so Maps/BadIndex.obj is loaded as
        // Maps/BadIndex. The same short path must appear in the error text.
        path = path.substr(0, path.rfind('.'));
        try {
            engine::TriangleMesh::load(path);
            // Reached only when load returns without throwing. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << file << " loaded";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(engine::TriangleMesh::load("Maps/Missing"), engine::ResourceError);

    // One fault each: a misspelt property, a negative mass, an axis outside 0 to 2, an unknown
    // combine name, and a mesh collider with no mesh. An unknown property must therefore be
    // refused rather than skipped.
    const char* templates[] = {
        R"({"name": "T", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})",
        R"({"name": "T", "components": [{"type": "RigidBody", "mass": -1}]})",
        R"({"name": "T", "components": [{"type": "CapsuleCollider", "direction": 3}]})",
        R"({"name": "T", "components": [{"type": "BoxCollider", "frictionCombine": "Sum"}]})",
        R"({"name": "T", "components": [{"type": "MeshCollider"}]})",
    };
    int i = 0;
    for (const char* text : templates) {
        // Each text gets its own file name, so no result can come from a template loaded for an
        // earlier one.
        const std::string path = "Maps/Broken" + std::to_string(i++);
        write(path + ".template.json", text);
        EXPECT_THROW(engine::Resources::instantiate(path), engine::ResourceError) << text;
    }
}

}  // namespace
