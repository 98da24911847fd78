#include "vehicles/VehiclePaint.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MaterialAsset.h"

// A paint is a material asset (engine/render/MaterialAsset.h). One that cannot be read counts as
// no paint, so the car keeps the model's own colours rather than failing; the error says why.
std::shared_ptr<engine::Material> VehiclePaint::Load(std::string_view path) {
    try {
        return engine::MaterialAsset::tryLoad(path);
    } catch (const engine::ResourceError& e) {
        engine::Log::error("paint \"{}\" is not a material: {}", std::string(path), e.what());
        return nullptr;
    }
}
