/*
 * Hands out four unlit, tinted materials by path. Callers get the same shared objects each time,
 * so changing one changes it for all its users.
 */
#include "vehicles/SmokeMaterials.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace SmokeMaterials {
namespace {

std::shared_ptr<engine::Material> make(glm::vec4 colour) {
    auto material = engine::Material::make(colour);
    material->lit = false;  // smoke glows a little in the sun rather than taking the body's shading
    return material;
}

}  // namespace

std::shared_ptr<engine::Material> Load(std::string_view path) {
    // Function-local statics are built once, on the first call, and live until the program ends.
    // All four are made then, even if the path turns out to be unknown.
    static const auto drift = make({0.92f, 0.92f, 0.92f, 0.55f});
    static const auto asphalt = make({0.45f, 0.45f, 0.47f, 0.5f});
    static const auto grass = make({0.42f, 0.52f, 0.26f, 0.6f});
    static const auto sand = make({0.86f, 0.76f, 0.55f, 0.6f});
    if (path == kDrift) return drift;
    if (path == kOffroadAsphalt) return asphalt;
    if (path == kOffroadGrass) return grass;
    if (path == kOffroadSand) return sand;
    throw engine::ResourceError("no smoke material at '" + std::string(path) + "'");
}

}  // namespace SmokeMaterials
