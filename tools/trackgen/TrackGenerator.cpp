/*
 * Runs the whole generation of a track: it builds the road and terrain models, derives the meshes
 * from them, then the templates that refer to those meshes, and finally the driving line and route
 * files. Everything is collected in memory as a map from path to bytes, and only writeFiles
 * touches the disk, so a design that fails halfway leaves no partial output. Meshes come before
 * the track template because it needs to know which optional ones turned out empty.
 */
#include "trackgen/TrackGenerator.h"

#include <fstream>

#include "trackgen/BoxRows.h"
#include "trackgen/DrivingLines.h"
#include "trackgen/NumberFormat.h"
#include "trackgen/RoadModel.h"
#include "trackgen/Scenery.h"
#include "trackgen/Terrain.h"
#include "trackgen/TestDriverRoute.h"
#include "trackgen/TrackElements.h"
#include "trackgen/TrackMeshes.h"
#include "trackgen/WaterTexture.h"

namespace trackgen {
namespace {

// Indents by one tab per level and ends the file with a newline.
std::string templateText(const Json& json) { return json.dump(1, '\t') + "\n"; }

// The name is the key, so it must be unique within the track: a second mesh with the same name
// would replace the first.
void addMesh(GeneratedFiles& files, const TrackDesign& d, const std::string& name, const MeshBuilder& mesh) {
    files[meshPath(d, name) + ".obj"] = mesh.toObj(name);
}

// The scene-wide look the scene builder applies when the track loads.
std::string environmentFile(const Fog& fog) {
    Json json;
    json["fog"] = {{"colour", vec3Json(fog.colour)}, {"start_m", rounded(fog.start_m, 2)}, {"end_m", rounded(fog.end_m, 2)}};
    return templateText(json);
}

}  // namespace

// Ends in "_json" without a file extension; generateTrack adds ".json", so the file on disk ends
// in "_json.json".
std::string routeResourcePath(const std::string& scene, int direction, int option) {
    return "ML-KI/Checkpoints/checkpoints_" + scene + "_direction" + std::to_string(direction) + "_option" +
           std::to_string(option) + "_json";
}

std::string idealLineResourcePath(const std::string& scene, int direction, int option) {
    return "Maps/" + scene + "/BezierCurve_Direction_" + std::to_string(direction) + "_Option_" + std::to_string(option);
}

GeneratedFiles generateTrack(const TrackDesign& design) {
    // Terrain is built from this road, and nearly everything below reads one or both, so the order
    // is fixed. The check comes before the first mesh, so a design it rejects costs no further
    // work.
    const RoadModel road(design);
    const Terrain terrain(road);
    terrain.checkBelowRoad();

    GeneratedFiles files;
    addMesh(files, design, "Road", roadMesh(road));
    addMesh(files, design, "Terrain", terrain.mesh());
    for (const auto& [surface, mesh] : shoulderMeshes(road))
        addMesh(files, design, std::string("Shoulder_") + (surfaceTag(surface) + 11), mesh);
    // Optional meshes are stored only when they have content. The same emptiness test is passed to
    // trackTemplate below, which keeps the template from naming a mesh that was not written.
    const MeshBuilder walls = wallMesh(road);
    if (!walls.empty()) addMesh(files, design, "Walls", walls);
    const MeshBuilder offroad = unavoidableOffroadMesh(road);
    if (!offroad.empty()) addMesh(files, design, "UnavoidableOffroad", offroad);
    // Filled in step with the "Boxes_i" names, since trackTemplate pairs colour and mesh by index.
    std::vector<glm::vec3> boxColours;
    const auto boxes = boxRowMeshes(road, terrain);
    for (size_t i = 0; i < boxes.size(); ++i) {
        addMesh(files, design, "Boxes_" + std::to_string(i), boxes[i].mesh);
        boxColours.push_back(boxes[i].colour);
    }
    for (const auto& pond : design.ponds) addMesh(files, design, "Pond_" + pond.name, pondMesh(pond));
    if (!design.ponds.empty()) files[waterTexturePath(design.scene) + ".png"] = waterTexturePng();
    addMesh(files, design, "StartLine", startLineMesh(road));
    // The size must match kItemBoxSize_m in TrackElements.cpp.
    addMesh(files, design, "ItemBox", itemBoxMesh(1.6f));

    // The look beyond the driving surfaces.
    addMesh(files, design, "RoadMarkings", roadMarkingsMesh(road));
    addMesh(files, design, "StartGantry", startGantryMesh(road));
    if (design.scenery) addMesh(files, design, "Horizon", horizonMesh(road, terrain));
    const auto props = sceneryMeshes(road, terrain);
    for (size_t i = 0; i < props.size(); ++i)
        for (size_t level = 0; level < props[i].lods.size(); ++level)
            addMesh(files, design, "Props_" + std::to_string(i) + "_LOD" + std::to_string(level), props[i].lods[level]);

    const std::string maps = "Maps/" + design.scene + "/";
    Json track = trackTemplate(road, !walls.empty(), !offroad.empty(), boxColours);
    // Scenery is attached here rather than in trackTemplate, and must be added before the tree is
    // turned into text.
    addChild(track, sceneryNode(design, props));
    files[maps + "Track.template.json"] = templateText(track);
    if (design.fog) files[maps + "Environment.json"] = environmentFile(*design.fog);
    for (int d = 0; d < kDirections; ++d) {
        const std::string suffix = std::to_string(d) + ".template.json";
        files[maps + "GlobalElements_Direction" + suffix] = templateText(globalElementsTemplate(road, d));
        files[maps + "CheckpointsAndStartpositions_Direction" + suffix] =
            templateText(checkpointsAndStartPositionsTemplate(road, terrain, d));
        files[maps + "Items_Direction" + suffix] = templateText(itemsTemplate(road, d));
        files[maps + "KICheckpoints_Direction" + suffix] = templateText(testDriverRouteTemplate(road, d));
        // Each option of each direction gets both an ideal line and a route.
        for (int o = 0; o < kOptions; ++o) {
            files[idealLineResourcePath(design.scene, d, o) + ".txt"] = idealLineFile(road, d, o);
            files[routeResourcePath(design.scene, d, o) + ".json"] = routeFile(routeCheckpoints(road, d, o));
        }
    }
    // Goes to the folder of the tutorial's own scene, while its item boxes still refer to the mesh
    // in this design's folder.
    if (design.tutorial)
        files["Maps/" + design.tutorial->scene + "/TutorialElements.template.json"] = templateText(tutorialTemplate(road));
    return files;
}

// Existing files are overwritten, but files of an earlier run that the design no longer yields are
// not removed.
size_t writeFiles(const GeneratedFiles& files, const std::filesystem::path& assetsRoot) {
    for (const auto& [path, bytes] : files) {
        const std::filesystem::path target = assetsRoot / path;
        std::filesystem::create_directories(target.parent_path());
        // Binary mode keeps line ends untranslated, so the bytes are the same on every platform.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Also catches a file that could not be opened, because the stream then stays in a failed
        // state. Files written before the error remain.
        if (!out) throw std::runtime_error("cannot write " + target.string());
    }
    return files.size();
}

}  // namespace trackgen
