// The smoke materials the cars' emitters draw with, by their resource path
// ("Items/Materials/SmokeDrift", "…/SmokeOffroadAsphalt", "…/SmokeOffroadGrass", "…/SmokeOffroadSand").
// They are tints of the emitters' soft particles, so they are made here rather than stored as files;
// every car shares the same four.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
struct Material;
}

namespace SmokeMaterials {

constexpr std::string_view kDrift = "Items/Materials/SmokeDrift";
constexpr std::string_view kOffroadAsphalt = "Items/Materials/SmokeOffroadAsphalt";
constexpr std::string_view kOffroadGrass = "Items/Materials/SmokeOffroadGrass";
constexpr std::string_view kOffroadSand = "Items/Materials/SmokeOffroadSand";

// The shared material of that path; throws engine::ResourceError naming any other path.
std::shared_ptr<engine::Material> Load(std::string_view path);

}  // namespace SmokeMaterials
