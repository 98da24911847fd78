// Loads and checks the tuning and geometry assets of a car model folder. Assets are strict: every field
// must be present with the right type and a finite value, and the values must make a drivable car,
// so a broken asset stops the car's set-up with a message naming it instead of a car that flies off.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "vehicles/Specification_RawData.h"
#include "vehicles/VehicleParams.h"

class VehicleAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace VehicleAssets {

// "Vehicles/Models/" + folder + "/" + asset
std::string AssetPath(std::string_view folder, std::string_view asset);

// Each throws VehicleAssetError naming the resource when it is malformed or implausible. A missing
// resource throws the same error type with `missingMessage`, the text the game reports for it.
Specification_RawData LoadSpecification(const std::string& resourcePath, const std::string& missingMessage);
ParamsCollider LoadParamsCollider(const std::string& resourcePath, const std::string& missingMessage);
ParamsGroundCheck LoadParamsGroundCheck(const std::string& resourcePath, const std::string& missingMessage);
ParamsWheelPositions LoadParamsWheelPositions(const std::string& resourcePath, const std::string& missingMessage);
ShowroomSpecs LoadShowroomSpecs(const std::string& resourcePath, const std::string& missingMessage);

}  // namespace VehicleAssets
