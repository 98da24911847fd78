// The committed track assets are exactly what the designs generate, and generation is repeatable.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "core/MapDatabase.h"
#include "engine/core/Resources.h"
#include "trackgen/RoadModel.h"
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
    // The software renderer must hold 60 fps over the whole track: the ground, walls and water under
    // one budget, the look beside them (markings, gantry, props) under another.
    // Of the props' detail levels only the nearest is counted: a part draws one level at a time.
    const auto isScenery = [](const std::string& path) {
        return path.find("/Meshes/RoadMarkings.") != std::string::npos ||
               path.find("/Meshes/StartGantry.") != std::string::npos || path.find("/Meshes/Props_") != std::string::npos ||
               path.find("/Meshes/Horizon.") != std::string::npos;
    };
    const auto isFurtherLevel = [](const std::string& path) {
        return path.find("_LOD1.") != std::string::npos || path.find("_LOD2.") != std::string::npos;
    };
    for (const auto& file : trackgen_test::designFiles()) {
        const auto generated = trackgen::generateTrack(trackgen::TrackDesign::load(file));
        size_t triangles = 0, scenery = 0;
        for (const auto& [path, bytes] : generated)
            if (path.ends_with(".obj") && !isFurtherLevel(path))
                for (size_t at = bytes.find("\nf "); at != std::string::npos; at = bytes.find("\nf ", at + 1))
                    ++(isScenery(path) ? scenery : triangles);
        EXPECT_LT(triangles, 8000u) << file.filename();
        EXPECT_LT(scenery, 9000u) << file.filename();
    }
}

TEST(GeneratedAssets, ProductionLapsTakeFiftyToHundredSecondsAtRacingSpeed) {
    std::map<std::string, double> laps_m;
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        laps_m[design.scene] = trackgen::RoadModel(design).length();
    }
    // Racing speed: 25 to 30 m/s on average over a lap.
    for (const MapInformation& row : MapDatabase::GetAvailableMaps()) {
        SCOPED_TRACE(row.mapDisplayName);
        const auto lap = laps_m.find(row.mapInternalName);
        ASSERT_NE(lap, laps_m.end()) << "no design for " << row.mapInternalName;
        EXPECT_GE(lap->second / 30.0, 50.0);
        EXPECT_LE(lap->second / 25.0, 100.0);
    }
}

TEST(GeneratedAssets, ABasinIsWaterToItsQuays) {
    auto json = trackgen_test::minimalDesign();
    json["ponds"] = nlohmann::ordered_json::parse(
        R"([{"name": "B", "centre": [70, 30], "size_m": [40, 40], "depth_m": 3, "level_m": -3, "respawnAt": 0.5}])");
    const auto files = trackgen::generateTrack(trackgen::TrackDesign::fromJson(json, "basin"));
    // The water volume covers the whole basin, so a car that leaves the quay anywhere is caught.
    const auto elements = nlohmann::json::parse(files.at("Maps/Unit_Square/GlobalElements_Direction0.template.json"));
    ASSERT_EQ(elements.at("children").size(), 1u);
    const auto& volume = elements["children"][0]["components"][0];
    EXPECT_EQ(volume.at("size"), nlohmann::json::parse("[40, 3.5, 40]"));
    // Inside the quays the ground lies at the basin's floor, not at the land's height.
    std::istringstream terrain(files.at("Maps/Unit_Square/Meshes/Terrain.obj"));
    int inside = 0;
    for (std::string tag; terrain >> tag;) {
        if (tag != "v") {
            terrain.ignore(1 << 20, '\n');
            continue;
        }
        float x = 0, y = 0, z = 0;
        terrain >> x >> y >> z;
        if (std::abs(x - 70.0f) < 19.9f && std::abs(z - 30.0f) < 19.9f) {
            ++inside;
            EXPECT_FLOAT_EQ(y, -6.0f) << x << ", " << z;
        }
    }
    EXPECT_GT(inside, 0);
}
