// The committed track assets are exactly what the designs generate, and generation is repeatable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempDir {
public:
    TempDir() : path_(std::filesystem::temp_directory_path() / ("trackgen_test_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

TEST(GeneratedAssets, CommittedFilesMatchTheDesigns) {
    const auto designs = trackgen_test::designFiles();
    ASSERT_GE(designs.size(), 2u);
    TempDir temp;
    for (const auto& file : designs) {
        SCOPED_TRACE(file.filename().string());
        const auto design = trackgen::TrackDesign::load(file);
        const auto generated = trackgen::generateTrack(design);
        trackgen::writeFiles(generated, temp.path());
        for (const auto& [path, bytes] : generated) {
            SCOPED_TRACE(path);
            const auto committed = engine::Resources::root() / path;
            ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed; run trackgen";
            // Compare what was written to disk, so the writer is covered too.
            EXPECT_TRUE(readFile(temp.path() / path) == readFile(committed)) << "stale; run trackgen";
        }
    }
}

TEST(GeneratedAssets, GeneratingTwiceGivesTheSameBytes) {
    const auto design = trackgen::TrackDesign::fromJson(trackgen_test::minimalDesign(), "minimal");
    EXPECT_EQ(trackgen::generateTrack(design), trackgen::generateTrack(design));
}

TEST(GeneratedAssets, MeshesStayWithinTheTriangleBudget) {
    // The software renderer must hold 60 fps over the whole track.
    for (const auto& file : trackgen_test::designFiles()) {
        const auto generated = trackgen::generateTrack(trackgen::TrackDesign::load(file));
        size_t triangles = 0;
        for (const auto& [path, bytes] : generated)
            if (path.ends_with(".obj"))
                for (size_t at = bytes.find("\nf "); at != std::string::npos; at = bytes.find("\nf ", at + 1)) ++triangles;
        EXPECT_LT(triangles, 12000u) << file.filename();
    }
}
