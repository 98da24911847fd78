/*
 * Turns the JSON assets of a car model folder into checked tuning and geometry structs. Each
 * public loader passes its struct type to load, which finds and parses the file, then hands a
 * StrictReader to the struct's visitFields to fill it field by field. The loader next tests the
 * values with require and returns the struct by value. Missing files, bad fields and implausible
 * values all surface as VehicleAssetError, so a caller gets either a complete struct or an
 * exception. No state is kept between calls.
 */
#include "vehicles/VehicleAssets.h"

#include <cmath>

#include "engine/core/Resources.h"

namespace VehicleAssets {
namespace {

using Json = nlohmann::ordered_json;

// Reads every declared field and fails on the first absent, mistyped or non-finite one.
struct StrictReader {
    // Both members are references, so the reader must not outlive the JSON and the path it was
    // built from.
    const Json& json;
    const std::string& path;

    [[noreturn]] void fail(std::string_view field, const char* what) const {
        throw VehicleAssetError("vehicle asset \"" + path + "\": field \"" + std::string(field) + "\" " + what);
    }
    const Json& member(std::string_view field) const {
        auto it = json.find(std::string(field));
        if (it == json.end()) fail(field, "is missing");
        return *it;
    }
    void operator()(std::string_view field, float& value) const {
        const Json& v = member(field);
        if (!v.is_number()) fail(field, "must be a number");
        value = v.get<float>();
        // Tested after the narrowing to float: 1e39 is a finite JSON number but is too large for a
        // float and would end up infinite.
        if (!std::isfinite(value)) fail(field, "must be finite");
    }
    void operator()(std::string_view field, bool& value) const {
        const Json& v = member(field);
        if (!v.is_boolean()) fail(field, "must be true or false");
        value = v.get<bool>();
    }
    void operator()(std::string_view field, std::string& value) const {
        const Json& v = member(field);
        // Null counts as an empty string here, while the number and bool readers reject it; an
        // absent field still fails in member.
        if (v.is_null()) {
            value.clear();
            return;
        }
        if (!v.is_string()) fail(field, "must be a string");
        value = v.get<std::string>();
    }
};

template <class Asset>
Asset load(const std::string& path, const std::string& missingMessage) {
    // Looked up before parsing so that only an absent file yields missingMessage; a file that
    // exists but cannot be loaded reports the resource error's own text, rethrown below as
    // VehicleAssetError.
    if (!engine::Resources::findFile(path, {".json"})) throw VehicleAssetError(missingMessage);
    Json json;
    try {
        json = engine::Resources::loadJson(path);
    } catch (const engine::ResourceError& e) {
        throw VehicleAssetError(e.what());
    }
    if (!json.is_object()) throw VehicleAssetError("vehicle asset \"" + path + "\" must be a JSON object");
    Asset asset;
    StrictReader reader{json, path};
    asset.visitFields(reader);
    return asset;
}

void require(bool ok, const std::string& path, const std::string& rule) {
    if (!ok) throw VehicleAssetError("vehicle asset \"" + path + "\" is implausible: " + rule);
}

}  // namespace

std::string AssetPath(std::string_view folder, std::string_view asset) {
    return "Vehicles/Models/" + std::string(folder) + "/" + std::string(asset);
}

Specification_RawData LoadSpecification(const std::string& path, const std::string& missingMessage) {
    auto spec = load<Specification_RawData>(path, missingMessage);
    require(spec.mass > 0.0f, path, "mass must be above 0");
    require(spec.maxSpeedForward > 0.0f && spec.maxSpeedBackward > 0.0f, path, "top speeds must be above 0");
    require(spec.maxDriftAngle_DEG > 0.0f, path, "maxDriftAngle_DEG must be above 0");
    require(spec.maxSteeringAngle_DEG > 0.0f, path, "maxSteeringAngle_DEG must be above 0");
    // Zero passes here, unlike for mass and top speeds, so a car without thrust in one direction
    // still loads.
    require(spec.maxAccelerationForceForward >= 0.0f && spec.maxAccelerationForceBackward >= 0.0f &&
                spec.maxBrakingForce >= 0.0f,
            path, "forces must not be negative");
    return spec;
}

ParamsCollider LoadParamsCollider(const std::string& path, const std::string& missingMessage) {
    auto p = load<ParamsCollider>(path, missingMessage);
    require(p.capsuleRadius > 0.0f, path, "capsuleRadius must be above 0");
    // Equality passes: a radius of 0.5 needs a length of at least 1.0.
    require(p.capsuleLength >= 2.0f * p.capsuleRadius, path, "capsuleLength must be at least twice capsuleRadius");
    require(p.boxSizeX > 0.0f && p.boxSizeY > 0.0f && p.boxSizeZ > 0.0f, path, "box sizes must be above 0");
    return p;
}

ParamsGroundCheck LoadParamsGroundCheck(const std::string& path, const std::string& missingMessage) {
    auto p = load<ParamsGroundCheck>(path, missingMessage);
    require(p.width > 0.0f, path, "width must be above 0");
    require(p.lengthGroundCheckFront > 0.0f && p.lengthGroundCheckRear > 0.0f && p.lengthGroundCheckRoof > 0.0f, path,
            "probe lengths must be above 0");
    require(p.zPosGroundCheckFront > p.zPosGroundCheckRear, path, "the front probes must lie ahead of the rear ones");
    return p;
}

ParamsWheelPositions LoadParamsWheelPositions(const std::string& path, const std::string& missingMessage) {
    auto p = load<ParamsWheelPositions>(path, missingMessage);
    require(p.wheelRadiusFront > 0.0f && p.wheelRadiusRear > 0.0f, path, "wheel radii must be above 0");
    // The absolute value accepts either sign of the difference, so 1.2 and -1.3 give 2.5 and pass,
    // while equal positions give 0 and fail.
    require(std::fabs(p.zFront - p.zRear) > 0.0f, path, "the wheelbase |zFront - zRear| must be above 0");
    return p;
}

ShowroomSpecs LoadShowroomSpecs(const std::string& path, const std::string& missingMessage) {
    auto s = load<ShowroomSpecs>(path, missingMessage);
    require(s.price >= 0.0f, path, "price must not be negative");
    return s;
}

}  // namespace VehicleAssets
