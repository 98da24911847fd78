// Template files and template recipes: trees, poses, components with properties, and the errors
// that name the file and the offending name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

namespace {

// Writes small JSON templates into a temporary resource root and instantiates them, comparing the
// resulting object trees with the text. The fixture points the resource system at its own folder
// and registers a component type whose factory turns JSON properties into fields, so a test can
// follow a value from file to component. Recipes registered in code go through the same
// instantiate call as files. Bad input must raise a ResourceError whose message names both the
// path and the culprit. The root and the cache are process-wide, so they are put back after a
// test.
struct Marker : engine::Component {
    float size = 0.0f;
    std::string label;
    bool sawSiblingAtCreate = false;
    void onCreate() override { sawSiblingAtCreate = object().parent() && object().parent()->findChild("Sibling"); }
};

class TemplateFiles : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("tiltrally-templates-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Items");
        // Remembered before it is replaced, because TearDown has to hand the earlier root back to
        // whatever test runs next.
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
        // Cleared after the switch so that nothing read under the previous root can answer for a
        // path under this one.
        engine::Resources::clearCache();
        engine::ComponentRegistry::add("Marker", [](engine::PropertyBag& p) {
            auto m = std::make_unique<Marker>();
            // The second argument is the fallback for an absent property. A property the factory
            // does not ask for is an error, as the misspelt "sise" case below shows.
            m->size = p.getFloat("size", 1.0f);
            m->label = p.getString("label", "");
            return m;
        });
    }
    void TearDown() override {
        engine::Resources::setRoot(previousRoot_);
        engine::Resources::clearCache();
        // Deleted last, once the root no longer points here and the cache is empty.
        std::filesystem::remove_all(dir_);
    }
    // Takes the resource path as instantiate() expects it and adds the file suffix. The parent
    // folder must already exist, since an ofstream does not create folders; SetUp makes Items.
    void write(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / (path + ".template.json")) << text;
    }
    std::filesystem::path dir_;
    std::filesystem::path previousRoot_;
};

TEST_F(TemplateFiles, BuildsTheTreeWithPosesTagsLayersAndComponents) {
    write("Items/Box", R"({"name": "ItemBox", "tag": "Item", "layer": "Water", "children": [
        {"name": "Mesh", "position": [0, 1, 0], "euler": [0, 90, 0],
         "components": [{"type": "Marker", "size": 2.5, "label": "box"}]},
        {"name": "Sibling", "active": false}]})");
    auto& box = engine::Resources::instantiate("Items/Box", {5, 0, 0});
    EXPECT_EQ(box.name(), "ItemBox");
    EXPECT_EQ(box.tag(), "Item");
    // The file gives the layer by name, and "Water" resolves to index 4.
    EXPECT_EQ(box.layer(), 4);
    auto* mesh = box.findChild("Mesh");
    ASSERT_NE(mesh, nullptr);
    // The child's own x is 0, so the 5 comes from the position passed to instantiate for the root.
    EXPECT_NEAR(mesh->transform().position().x, 5.0f, 1e-6);
    EXPECT_NEAR(mesh->transform().position().y, 1.0f, 1e-6);
    // A yaw of 90 degrees turns the forward direction from +z to +x, which also shows that euler
    // values are read as degrees.
    EXPECT_NEAR(mesh->transform().forward().x, 1.0f, 1e-6);
    auto* marker = mesh->getComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->size, 2.5f);
    EXPECT_EQ(marker->label, "box");
    EXPECT_TRUE(marker->sawSiblingAtCreate);  // onCreate waits until the whole tree exists
    EXPECT_FALSE(box.findChild("Sibling")->activeSelf());
}

TEST_F(TemplateFiles, NestedTemplatesAndRecipes) {
    write("Items/Inner", R"({"name": "Inner", "components": [{"type": "Marker"}]})");
    write("Items/Outer", R"({"name": "Outer", "children": [{"template": "Items/Inner", "position": [1, 2, 3]}]})");
    // A recipe receives a root that already exists and only adds to it. The root's name is the
    // last part of the path, here "Cage".
    engine::Resources::registerTemplate("Vehicles/Cage", [](engine::SceneObject& root) {
        engine::Engine::current().createObject("Body", &root);
    });
    auto& outer = engine::Resources::instantiate("Items/Outer");
    ASSERT_NE(outer.findChild("Inner"), nullptr);
    // The position written beside the nested template reference places the inner root relative to
    // its new parent.
    EXPECT_EQ(outer.findChild("Inner")->transform().localPosition(), glm::vec3(1, 2, 3));
    auto& cage = engine::Resources::instantiate("Vehicles/Cage");
    EXPECT_EQ(cage.name(), "Cage");
    EXPECT_NE(cage.findChild("Body"), nullptr);
    EXPECT_TRUE(engine::Resources::exists("Vehicles/Cage"));
    EXPECT_TRUE(engine::Resources::exists("Items/Inner"));
    EXPECT_FALSE(engine::Resources::exists("Items/Nothing"));
}

TEST_F(TemplateFiles, ErrorsNameTheFileAndTheName) {
    struct Case {
        std::string text;
        // A fragment the error text must contain besides the resource path: usually the offending
        // name, or the reason when the text cannot be parsed.
        std::string mustMention;
    };
    const std::vector<Case> cases = {
        {R"({"components": [{"type": "Nope"}]})", "Nope"},
        {R"({"components": [{"type": "Marker", "sise": 1}]})", "sise"},
        {R"({"components": [{"type": "Marker", "size": "big"}]})", "size"},
        {R"({"colour": 1})", "colour"},
        {R"({"layer": "NoSuchLayer"})", "NoSuchLayer"},
        {R"({"children": [ {"name": "x", "scale": [1, 2]} ]})", "scale"},
        {R"({"name": )", "not valid JSON"},
        {R"({"position": [1e999, 0, 0]})", "not valid JSON"},  // beyond a double: refused, not thrown through
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A separate path per case means no case can be answered from another's cached file, and
        // the message can be matched to its own path.
        const std::string path = "Items/Bad" + std::to_string(i);
        write(path, cases[i].text);
        try {
            engine::Resources::instantiate(path);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << cases[i].text;
        } catch (const engine::ResourceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(cases[i].mustMention), std::string::npos) << message;
        }
    }
    engine().runFrame();
    EXPECT_EQ(engine().find("Object"), nullptr);  // half-built trees are removed
}

TEST_F(TemplateFiles, MissingResourcesAndUnsafePathsAreErrors) {
    EXPECT_THROW(engine::Resources::instantiate("Items/Missing"), engine::ResourceError);
    EXPECT_THROW(engine::Resources::loadText("Maps/Missing"), engine::ResourceError);
    // Resource paths are relative with plain segments. An absolute one matters most:
    // std::filesystem drops the left side when joining it, so the result would lie outside the
    // root.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "Maps//x", "Maps/./x", ""})
        EXPECT_THROW(engine::Resources::loadText(bad), engine::ResourceError) << bad;
}

}  // namespace
