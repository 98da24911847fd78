// The committed car assets are exactly what the generator writes, nothing stale lies beside them,
// and the meshes keep to the rules the paint and the detail levels rely on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cargen/CarGenerator.h"
#include "engine/render/ObjFile.h"
#include "vehicles/VehicleDatabase.h"

namespace {

// Compares the generator's in-memory output, a map from relative path to file bytes, with the
// asset tree under this root, in both directions. One cached generation serves most tests, and the
// same map is parsed as meshes to check vertex colours and triangle counts. The detail-level test
// instead generates each design on its own and looks its parts up by file name.
const std::filesystem::path kAssets = TILTRALLY_CARGEN_ASSETS_DIR;

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings untouched, which the byte comparison depends on.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempDir {
public:
    // The process id keeps test processes running at the same time apart. Clearing the path first
    // removes leftovers of an earlier run that ended before its destructor and had the same id.
    TempDir() : path_(std::filesystem::temp_directory_path() / ("cargen_test_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const cargen::GeneratedFiles& generated() {
    // Generated on first use and then shared by the tests in this process, so callers get a const
    // reference and must not expect a fresh run.
    static const cargen::GeneratedFiles files = cargen::generateCars();
    return files;
}

size_t triangles(const std::string& obj) { return engine::ObjFile::parse(obj, "generated").triangles.size(); }

TEST(GeneratedCars, CommittedFilesMatchAFreshGeneration) {
    TempDir temp;
    cargen::writeFiles(generated(), temp.path());
    for (const auto& [path, bytes] : generated()) {
        SCOPED_TRACE(path);
        const auto committed = kAssets / path;
        ASSERT_TRUE(std::filesystem::exists(committed)) << "not committed; run cargen";
        // What was written to disk is compared, so the writer is covered too.
        EXPECT_TRUE(readFile(temp.path() / path) == readFile(committed)) << "stale; run cargen";
    }
}

TEST(GeneratedCars, NoStaleFilesInTheGeneratedFolders) {
    std::set<std::filesystem::path> folders;
    // Only folders that receive at least one generated file are searched, and not recursively, so
    // hand-made assets may live elsewhere in the tree but not beside generated ones.
    for (const auto& [path, bytes] : generated()) folders.insert((kAssets / path).parent_path());
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            // The map's keys are relative paths with forward slashes, so the path found on disk is
            // brought into that form before the lookup.
            const std::string path = std::filesystem::relative(entry.path(), kAssets).generic_string();
            EXPECT_TRUE(generated().count(path)) << path << " is not generated any more; delete it";
        }
}

// A new run is compared with the cached one, so state left behind by the first generation would
// show as a difference.
TEST(GeneratedCars, GeneratingTwiceGivesTheSameBytes) { EXPECT_EQ(cargen::generateCars(), generated()); }

TEST(GeneratedCars, PaintedMeshesAreLightSoThePaintShowsTrue) {
    int painted = 0;
    for (const auto& [path, bytes] : generated()) {
        // The rocket carries its own colours; only car bodies take a paint.
        if (!path.starts_with("Vehicles/")) continue;
        if (!path.ends_with(".obj") || path.ends_with("_Details.obj") || path.ends_with("Lights_R.obj")) continue;
        SCOPED_TRACE(path);
        const auto obj = engine::ObjFile::parse(bytes, path);
        ASSERT_EQ(obj.colours.size(), obj.positions.size());
        for (const auto& c : obj.colours) ASSERT_GE(std::min({c.x, c.y, c.z}), 0.8f);
        ++painted;
    }
    // Guards against the filters above skipping everything, which would let the colour check pass
    // without looking at a mesh.
    EXPECT_GT(painted, 9 * 3);
}

TEST(GeneratedCars, DetailLevelsGetCheaperAndCarsStayLowPoly) {
    for (const auto& design : cargen::carDesigns()) {
        const auto files = cargen::generateCar(design);
        const std::string meshes = "Vehicles/Models/" + VehicleDatabase::GetInternalModelName(design.model) + "/Meshes/";
        SCOPED_TRACE(meshes);
        // Adds up a part's main mesh and its _Details mesh; a file that does not exist counts as
        // zero, so optional parts need no special case.
        auto count = [&](const std::string& name) {
            size_t n = 0;
            for (const char* part : {"", "_Details"})
                if (auto it = files.find(meshes + name + part + ".obj"); it != files.end()) n += triangles(it->second);
            return n;
        };
        size_t full = count("Chassis") + count("Propellor");
        // Each wheel mesh is counted twice, since one file serves two wheels of the car.
        if (design.wheelLook.hasWheels) full += 2 * count("Wheel_F") + 2 * count("Wheel_R");
        // The lower bound also catches a wrong folder or part name, which would count as zero
        // triangles and slip under the upper limit.
        EXPECT_GT(full, 150u);
        EXPECT_LT(full, 1000u);
        EXPECT_LT(count("Total_LOD0"), full);
        EXPECT_LT(count("Total_LOD1"), count("Total_LOD0"));
        EXPECT_LT(count("Total_LOD2"), count("Total_LOD1"));
    }
}

}  // namespace
