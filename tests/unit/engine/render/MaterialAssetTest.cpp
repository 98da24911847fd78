// Material assets: what a good file gives, that loads are shared, and that every kind of broken
// file is refused with an error naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/MaterialAsset.h"

namespace {

// Each test writes small material files into a temporary folder, makes it the asset root and loads
// them by name without the extension. The root and the cache of loaded materials belong to the
// whole process, so the fixture clears the cache before and after each test and puts the old root
// back at the end. The tests cover the values read and their defaults, the sharing of loaded
// materials, and the errors for missing or broken files.
class MaterialAssetTest : public ::testing::Test {
protected:
    MaterialAssetTest() {
        previousRoot_ = engine::Resources::root();
        // The process id keeps test processes running at the same time out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("tiltrally_material_test_" + std::to_string(::getpid()));
        // An earlier run that crashed under the same id may have left files behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Paints");
        engine::Resources::setRoot(root_);
        // Tests in one process share this folder path, so a material cached by an earlier test
        // could otherwise answer for a file of the same name.
        engine::MaterialAsset::clearCache();
    }
    ~MaterialAssetTest() override {
        engine::Resources::setRoot(previousRoot_);
        engine::MaterialAsset::clearCache();
        std::filesystem::remove_all(root_);
    }
    void write(const std::string& name, const std::string& text, const std::filesystem::path& root = {}) {
        const auto file = (root.empty() ? root_ : root) / ("Paints/" + name + ".material.json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test loads it.
        std::ofstream(file) << text;
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
};

TEST_F(MaterialAssetTest, ReadsEveryPropertyAndSharesTheLoadedMaterial) {
    write("Red", R"({"colour": [0.8, 0.1, 0.1], "lit": false, "doubleSided": true, "textureOffset": [0.5, 0],
                     "textureScale": [2, 3]})");
    const auto red = engine::MaterialAsset::load("Paints/Red");
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(red->colour, glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
    EXPECT_FALSE(red->lit);
    EXPECT_TRUE(red->doubleSided);
    EXPECT_EQ(red->mainTextureOffset, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(red->mainTextureScale, glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(red->texture, nullptr);
    // Compares pointers: a second load must return the same object, not an equal copy.
    EXPECT_EQ(engine::MaterialAsset::load("Paints/Red"), red);

    write("Glass", R"({"colour": [0.2, 0.3, 0.4, 0.5]})");
    const auto glass = engine::MaterialAsset::load("Paints/Glass");
    // A material is lit unless its file says otherwise, and an alpha of 0.5 makes it transparent.
    EXPECT_TRUE(glass->lit);
    EXPECT_TRUE(glass->transparent());
}

TEST_F(MaterialAssetTest, AnotherAssetsFolderGetsItsOwnMaterial) {
    write("Paint", R"({"colour": [1, 0, 0]})");
    const auto first = engine::MaterialAsset::load("Paints/Paint");
    const auto other = root_ / "other";
    write("Paint", R"({"colour": [0, 0, 1]})", other);
    // The cache is deliberately not cleared here, so the same name under a new root must not find
    // the earlier material.
    engine::Resources::setRoot(other);
    EXPECT_EQ(engine::MaterialAsset::load("Paints/Paint")->colour, glm::vec4(0, 0, 1, 1));
    // The material already held keeps its own colour after the switch.
    EXPECT_EQ(first->colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialAssetTest, AMissingMaterialIsNullForTryLoadAndAnErrorForLoad) {
    EXPECT_EQ(engine::MaterialAsset::tryLoad("Paints/None"), nullptr);
    EXPECT_FALSE(engine::MaterialAsset::exists("Paints/None"));
    // Caught by hand because the message has to be checked too, not just the type.
    try {
        engine::MaterialAsset::load("Paints/None");
        FAIL() << "loaded a missing material";
    } catch (const engine::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Paints/None"), std::string::npos) << e.what();
    }
}

TEST_F(MaterialAssetTest, BrokenFilesAreRefusedWithTheirPathAndTheFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text breaks one rule, and the second string is the part of the message that names the
    // fault. In the last case the material file itself is well formed, so the error must name the
    // texture it could not find.
    const Case cases[] = {
        {R"({"colour": [1, 0, 0)", "not valid JSON"},
        {R"([1, 0, 0])", "must be a JSON object"},
        {R"({"lit": true})", "\"colour\" is missing"},
        {R"({"colour": [1, 0]})", "\"colour\" must be"},
        {R"({"colour": "red"})", "\"colour\" must be"},
        {R"({"colour": [1, 0, "x"]})", "must hold numbers"},
        {R"({"colour": [1.5, 0, 0]})", "in 0..1"},
        {R"({"colour": [1, 0, -0.1]})", "in 0..1"},
        {R"({"colour": [1, 0, 0], "shiny": true})", "unknown key \"shiny\""},
        {R"({"colour": [1, 0, 0], "lit": 1})", "\"lit\" must be true or false"},
        {R"({"colour": [1, 0, 0], "textureScale": [1]})", "\"textureScale\" must be"},
        {R"({"colour": [1, 0, 0], "texture": ""})", "\"texture\" must be"},
        {R"({"colour": [1, 0, 0], "texture": "Textures/Missing"})", "Textures/Missing"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh name for each case keeps the cache out of it and ties the path in the message to
        // this very file.
        const std::string name = "Broken" + std::to_string(n++);
        write(name, c.text);
        try {
            engine::MaterialAsset::load("Paints/" + name);
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Paints/" + name), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

}  // namespace
