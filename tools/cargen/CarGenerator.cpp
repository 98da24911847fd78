/*
 * Turns the car designs into asset files, held in memory as contents keyed by their path under the
 * assets root, and writes them to disk in a separate last step. A body recipe fills a painted and
 * a fixed mesh; these become OBJ files, and the JSON templates refer to them by path without the
 * extension. generateCars() follows the vehicle table, merges the files of each car and then adds
 * what belongs to no single car. The test car's templates reuse meshes made for the compact rally
 * car, so the two must be generated together.
 */
#include "cargen/CarGenerator.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "cargen/Paints.h"
#include "cargen/Palette.h"
#include "cargen/RocketModel.h"
#include "cargen/TextFormat.h"
#include "cargen/WindowIcon.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace cargen {
namespace {

using Json = nlohmann::ordered_json;

// Writes an asset record field by field, in the order and under the names the loaders read.
struct FieldWriter {
    Json& json;
    void operator()(std::string_view field, float& value) const { json[std::string(field)] = rounded(value, 4); }
    void operator()(std::string_view field, bool& value) const { json[std::string(field)] = value; }
    void operator()(std::string_view field, std::string& value) const { json[std::string(field)] = value; }
};

// The asset is taken by value because visitFields() hands its fields to the writer as non-const
// references; the copy lets a const design be written.
template <class Asset>
std::string assetText(Asset asset) {
    // An ordered_json keeps the order of insertion, where the plain json type would sort the
    // fields by name.
    Json json = Json::object();
    FieldWriter writer{json};
    asset.visitFields(writer);
    return jsonText(json);
}

Json colourJson(const glm::vec3& c, float alpha = 1.0f) {
    return Json::array({rounded(c.x, 3), rounded(c.y, 3), rounded(c.z, 3), rounded(alpha, 3)});
}

// The path carries no .obj, although the mesh is stored under a key that has it. The lit flag is
// written only when it is false, so a missing flag stands for a lit mesh.
Json meshRenderer(const std::string& meshPath, bool lit = true) {
    Json r = {{"type", "MeshRenderer"}, {"mesh", meshPath}};
    if (!lit) r["lit"] = false;
    return r;
}

// A node drawing `paint` on itself (the renderer the paint goes to) and `fixed` on a child.
Json paintedNode(GeneratedFiles& files, const std::string& folder, const std::string& name, const BodyParts& parts,
                 const std::string& meshName) {
    const std::string meshes = folder + "/Meshes/";
    Json node = {{"name", name}};
    // An empty mesh gets neither a file nor a renderer, so no template points at a mesh that was
    // not written. A body without painted parts leaves the node itself bare and draws only through
    // its child.
    if (!parts.paint.empty()) {
        files[meshes + meshName + ".obj"] = parts.paint.toObj(meshName);
        node["components"] = Json::array({meshRenderer(meshes + meshName)});
    }
    if (!parts.fixed.empty()) {
        const std::string detailName = meshName + "_Details";
        files[meshes + detailName + ".obj"] = parts.fixed.toObj(detailName);
        // Json::array is spelled out because the library reads a plain brace list of name and
        // value pairs as an object.
        node["children"] = Json::array({{{"name", "Details"}, {"components", Json::array({meshRenderer(meshes + detailName)})}}});
    }
    return node;
}

void addTemplate(GeneratedFiles& files, const std::string& path, const Json& root) {
    files[path + ".template.json"] = jsonText(root);
}

void addMaterial(GeneratedFiles& files, const std::string& path, const glm::vec3& colour, bool lit = true) {
    Json m = {{"colour", colourJson(colour)}};
    if (!lit) m["lit"] = false;
    files[path + ".material.json"] = jsonText(m);
}

// The wheel is built round the origin with its outer face towards -x, the left side of the car.
// There is one mesh per axle, since radius and width may differ between front and rear.
BodyParts wheelParts(const CarDesign& d, bool front) {
    BodyParts parts;
    const auto& look = d.wheelLook;
    addWheel(parts, glm::vec3(0.0f), front ? d.wheels.wheelRadiusFront : d.wheels.wheelRadiusRear,
             front ? look.widthFront : look.widthRear, look.rimFraction, look.segments, -1.0f, true);
    return parts;
}

// Builds body and wheels into the same two meshes, in the car's frame. A hovering car returns with
// its body alone.
BodyParts combinedModel(const CarDesign& d, Detail detail) {
    BodyParts parts;
    d.body(parts, detail);
    if (!d.wheelLook.hasWheels) return parts;
    const auto& w = d.wheels;
    const auto& look = d.wheelLook;
    const int segments = segmentsFor(detail, look.segments);
    // Only the nearest level keeps rims (without hubs): far away a wheel is a dark disc.
    const float rim = detail == Detail::LOD0 ? look.rimFraction : 0.0f;
    // The side serves twice, as the sign of the wheel's position and as the direction its rim
    // faces, so the rims look outwards on both sides. A centre height of one radius puts the tyre
    // on the ground.
    for (float side : {-1.0f, 1.0f}) {
        addWheel(parts, {side * w.xFront, w.wheelRadiusFront, w.zFront}, w.wheelRadiusFront, look.widthFront, rim,
                 segments, side, false);
        addWheel(parts, {side * w.xRear, w.wheelRadiusRear, w.zRear}, w.wheelRadiusRear, look.widthRear, rim, segments,
                 side, false);
    }
    return parts;
}

BodyParts propellor() {
    BodyParts parts;
    // Three blades in the x-y plane round the hub; the propeller turns about its forward axis.
    for (int i = 0; i < 3; ++i) {
        // The right-hand rotation applies first: each blade is pitched 12 degrees about its own
        // length while it still points up, and then turned to 0, 120 or 240 degrees. In the other
        // order the three blades would not be pitched alike.
        parts.paint.setTransform(glm::rotate(glm::mat4(1.0f), glm::radians(120.0f * static_cast<float>(i)), glm::vec3(0, 0, 1)) *
                                 glm::rotate(glm::mat4(1.0f), glm::radians(12.0f), glm::vec3(0, 1, 0)));
        parts.paint.box({0.0f, 0.5f, 0.0f}, {0.16f, 0.8f, 0.03f}, palette::kPaintWhite);
    }
    // The transform stays on the mesh until it is reset, so painted parts added later would
    // otherwise be turned like the last blade.
    parts.paint.resetTransform();
    parts.fixed.cylinder(Axis::Z, {0.0f, 0.0f, 0.1f}, 0.17f, 0.3f, 8, palette::kChrome, 0.04f);
    return parts;
}

}  // namespace

// Adds the tyre to the fixed mesh, and rim and hub to the painted one. A rim fraction of zero or
// less leaves the bare tyre, without a hub even if one is asked for.
void addWheel(BodyParts& parts, const glm::vec3& centre, float radius, float width, float rimFraction, int segments,
              float outerSign, bool hub) {
    parts.fixed.cylinder(Axis::X, centre, radius, width, segments, palette::kTyre);
    if (rimFraction <= 0.0f) return;
    // The rim stands a little proud of the tyre's outer face, the hub a little more.
    const float rimWidth = width * 0.3f;
    const glm::vec3 outward(outerSign, 0.0f, 0.0f);
    // For a tyre 0.22 m wide the outer face is at 0.11. The rim is 0.066 wide and centred at
    // 0.087, so it ends at 0.12, one centimetre proud. The hub is centred at 0.13 and ends at
    // 0.145.
    parts.paint.cylinder(Axis::X, centre + outward * (width * 0.5f - rimWidth * 0.5f + 0.01f), radius * rimFraction,
                         rimWidth, segments, palette::kPaintWhite);
    if (!hub) return;
    parts.paint.cylinder(Axis::X, centre + outward * (width * 0.5f + 0.02f), radius * 0.18f, 0.03f, 6,
                         palette::kPaintShade);
}

namespace {

// The test drive's tuning: the model with a test load aboard (heavier, same engine) and its top
// speeds held back, so a test drive is visibly not the showroom car.
Specification_RawData testDriveSpecification(const Specification_RawData& standard) {
    // The saloon goes from 1200 to 1450 kg while its thrust stays at 6000 N, so the force per
    // kilogram drops from 5.0 to about 4.1. Its top speed of 32 becomes 28.8, rounded to 29.
    Specification_RawData test = standard;
    test.purpose = "test drive with 250 kg of test load: " + standard.purpose;
    test.mass = standard.mass + 250.0f;
    test.maxSpeedForward = std::round(standard.maxSpeedForward * 0.9f);
    test.maxSpeedBackward = std::round(standard.maxSpeedBackward * 0.9f);
    return test;
}

// The early test car's parts ("Vehicles/Bodies/model_001", "Vehicles/Wheels/Wheel_001"): the
// compact rally car's body and front wheel, in a plain grey instead of a paint (the bare car has none).
GeneratedFiles testCarParts() {
    const std::string meshes = "Vehicles/Models/" +
                               VehicleDatabase::GetInternalModelName(VehicleDatabase::AvailableVehicles::CompactRallyCar) +
                               "/Meshes/";
    // Only the painted renderer gets the grey; the details keep their own colours. No mesh is
    // written here, so both the mesh and its _Details partner must come from generateCar(), which
    // leaves out empty ones.
    const auto part = [&](const std::string& name, const std::string& mesh) {
        Json renderer = meshRenderer(meshes + mesh);
        renderer["colour"] = colourJson(palette::kSteel);
        return Json{{"name", name},
                    {"components", Json::array({renderer})},
                    {"children", Json::array({{{"name", "Details"},
                                               {"components", Json::array({meshRenderer(meshes + mesh + "_Details")})}}})}};
    };
    GeneratedFiles files;
    addTemplate(files, "Vehicles/Bodies/model_001", part("model_001", "Chassis"));
    addTemplate(files, "Vehicles/Wheels/Wheel_001", part("Wheel_001", "Wheel_F"));
    return files;
}

}  // namespace

// Returns every file of one car without touching the disk. A missing recipe is refused first,
// because the body pointer is called below for the chassis and again for each combined level.
GeneratedFiles generateCar(const CarDesign& d) {
    if (!d.body) throw std::invalid_argument("cargen: a car design without a body recipe");
    const std::string name = VehicleDatabase::GetInternalModelName(d.model);
    const std::string folder = "Vehicles/Models/" + name;
    GeneratedFiles files;
    files[folder + "/Specification.json"] = assetText(d.specification);
    files[folder + "/Specification Test 01.json"] = assetText(testDriveSpecification(d.specification));
    files[folder + "/ParamsCollider.json"] = assetText(d.collider);
    files[folder + "/ParamsGroundCheck.json"] = assetText(d.groundCheck);
    files[folder + "/ParamsWheelPositions.json"] = assetText(d.wheels);
    files[folder + "/ShowroomSpecification.json"] = assetText(d.showroom);

    BodyParts chassis;
    d.body(chassis, Detail::Full);
    addTemplate(files, folder + "/Chassis", paintedNode(files, folder, "Chassis", chassis, "Chassis"));

    // The combined model: one level shown at a time, the nearest first.
    Json levels = Json::array();
    const std::pair<Detail, const char*> lods[] = {
        {Detail::LOD0, "Total_LOD0"}, {Detail::LOD1, "Total_LOD1"}, {Detail::LOD2, "Total_LOD2"}};
    for (const auto& [detail, lodName] : lods) {
        Json node = paintedNode(files, folder, lodName, combinedModel(d, detail), lodName);
        // Only the nearest level starts active, so the three models are not drawn on top of each
        // other.
        if (detail != Detail::LOD0) node["active"] = false;
        levels.push_back(node);
    }
    addTemplate(files, folder + "/TotalP", {{"name", "TotalP"}, {"children", levels}});

    // The lamps have a mesh and template of their own, apart from the chassis. The design gives
    // the right lamp, and the sign of x mirrors it: 0.6 yields boxes at -0.6 and 0.6. They are
    // unlit, so shading does not darken them.
    LowPolyMesh lights;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 c = d.rearLights.centre;
        lights.box({c.x * side, c.y, c.z}, d.rearLights.size, palette::kBrakeRed);
    }
    files[folder + "/Meshes/Lights_R.obj"] = lights.toObj("Lights_R");
    addTemplate(files, folder + "/Lights_R",
                {{"name", "Lights_R"}, {"components", Json::array({meshRenderer(folder + "/Meshes/Lights_R", false)})}});

    // The same flag guards the wheels of the combined model, so a hovering car has them in neither
    // form.
    if (d.wheelLook.hasWheels) {
        addTemplate(files, folder + "/Wheel_F", paintedNode(files, folder, "Wheel_F", wheelParts(d, true), "Wheel_F"));
        addTemplate(files, folder + "/Wheel_R", paintedNode(files, folder, "Wheel_R", wheelParts(d, false), "Wheel_R"));
    }
    if (d.hasPropellor) {
        // Built round its hub: it is made at the cage's propeller container and spins about its origin.
        addTemplate(files, folder + "/Propellor", paintedNode(files, folder, "Propellor", propellor(), "Propellor"));
    }

    // Every paint of the catalogue gets a material in every car's folder, whether or not the car
    // has separate wheel paints.
    for (const auto& paint : VehicleMaterialDatabase::GetAllMaterialInformations())
        addMaterial(files, folder + "/Materials/" + paint.materialInternalName, paintColour(paint.materialInternalName));
    for (const auto& paint : d.wheelPaints)
        addMaterial(files, folder + "/Materials/" + paint + "_Wheels", wheelPaintColour(paint));
    return files;
}

// The callback may be empty. Each report() call is one item, and generatedItemCount() has to match
// their number.
GeneratedFiles generateCars(const std::function<void(const std::string& item, size_t files)>& onItem) {
    GeneratedFiles all;
    const auto report = [&](const std::string& item, size_t files) {
        if (onItem) onItem(item, files);
    };
    const auto& designs = carDesigns();
    for (const auto& row : VehicleDatabase::GetAllVehicleInformations()) {
        const CarDesign* design = nullptr;
        // Designs are matched by model and not by position, so the two lists need not share an
        // order. A table row without a design stops the run, while a design without a row is
        // simply not generated.
        for (const auto& d : designs)
            if (d.model == row.vehicleEnumRespresentation) design = &d;
        if (!design) throw std::invalid_argument("cargen: no design for the car " + row.vehicleInternalName);
        GeneratedFiles car = generateCar(*design);
        // The count is taken before merging, because merge() moves the entries out of car. A path
        // that is already present keeps its first contents.
        const size_t files = car.size();
        all.merge(car);
        report(row.vehicleInternalName, files);
    }
    size_t levels = 0;
    for (const auto& [folder, levelTuning] : difficultyDesigns()) {
        all["Vehicles/Models/" + folder + "/Specification.json"] = assetText(levelTuning);
        ++levels;
    }
    report("difficulty levels", levels);
    // The smoke materials the cars' emitters switch between (unlit: smoke carries no shading).
    const size_t before = all.size();
    addMaterial(all, "Items/Materials/SmokeDrift", {0.95f, 0.95f, 0.95f}, false);
    addMaterial(all, "Items/Materials/SmokeOffroadAsphalt", {0.55f, 0.55f, 0.56f}, false);
    addMaterial(all, "Items/Materials/SmokeOffroadGrass", {0.48f, 0.62f, 0.3f}, false);
    addMaterial(all, "Items/Materials/SmokeOffroadSand", {0.86f, 0.74f, 0.52f}, false);
    report("smoke materials", all.size() - before);
    all[kWindowIconPath] = windowIconPng();
    report("window icon", 1);
    const size_t beforeTestCar = all.size();
    all.merge(testCarParts());
    report("test car parts", all.size() - beforeTestCar);
    const size_t beforeRocket = all.size();
    all.merge(generateRocket());
    report("homing rocket", all.size() - beforeRocket);
    return all;
}

// The 5 stands for the reports after the cars: difficulty levels, smoke materials, window icon,
// test car parts and homing rocket. Change it whenever a report() call is added or removed, or a
// total based on it will be wrong.
size_t generatedItemCount() { return VehicleDatabase::GetAllVehicleInformations().size() + 5; }

// Existing files are replaced, but files that are no longer generated stay on disk. A failure
// throws at once and leaves the files written before it in place.
size_t writeFiles(const GeneratedFiles& files, const std::filesystem::path& assetsRoot) {
    for (const auto& [path, bytes] : files) {
        const auto file = assetsRoot / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes as generated; text mode on Windows would change the line
        // ends and damage the PNG icon.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened is caught here too, since the stream stays in its failed
        // state through the write.
        if (!out) throw std::runtime_error("cargen: cannot write " + file.string());
    }
    return files.size();
}

}  // namespace cargen
