#include "vehicles/VehiclePaint.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"

// A material file holds {"colour": [r, g, b, a]} (0..1). A file that cannot be read as one counts
// as no material, so the car keeps the model's own colours rather than failing.
std::shared_ptr<engine::Material> VehiclePaint::Load(std::string_view path) {
    const auto file = engine::Resources::findFile(path, {".material.json"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    const auto colour = json.is_object() ? json.find("colour") : json.end();
    if (!json.is_object() || colour == json.end() || !colour->is_array() || colour->size() != 4) {
        engine::Log::error("paint \"{}\" is not a material ({})", std::string(path), file->string());
        return nullptr;
    }
    glm::vec4 c(1.0f);
    for (int i = 0; i < 4; ++i) {
        const auto& v = (*colour)[static_cast<size_t>(i)];
        if (!v.is_number()) {
            engine::Log::error("paint \"{}\" has a colour that is not four numbers", std::string(path));
            return nullptr;
        }
        c[i] = v.get<float>();
    }
    return engine::Material::make(c);
}
