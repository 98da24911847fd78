// Material assets: "<path>.material.json" under the assets folder, e.g. a car's paints
// ("Vehicles/Models/<car>/Materials/Red"). One JSON object:
//   { "colour": [r, g, b] | [r, g, b, a] (0..1, required),
//     "texture": PNG resource path, "textureOffset": [u, v], "textureScale": [u, v],
//     "lit": bool (true), "doubleSided": bool (false) }
// Strict: unknown keys, wrong types and colour values outside 0..1 are errors naming the path.
// Loaded materials are cached by file and shared: renderers that take one as their shared
// material all change with it, so change a renderer's own copy (MeshRenderer::material()) instead.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class MaterialAsset {
public:
    static constexpr std::string_view kExtension = ".material.json";

    // Throws ResourceError naming the path when the file is missing or malformed.
    static std::shared_ptr<Material> load(std::string_view resourcePath);
    // Null when no material file exists under the path; a malformed one still throws.
    static std::shared_ptr<Material> tryLoad(std::string_view resourcePath);
    static bool exists(std::string_view resourcePath);
    static void clearCache();
};

}  // namespace engine
