// Meshes from OBJ assets ("<path>.obj" under the assets folder), cached by resource path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"
#include "engine/render/ObjFile.h"

namespace engine {

class MeshAssets {
public:
    // Throws ResourceError naming the path when the file is missing or malformed.
    static MeshPtr load(std::string_view resourcePath);
    static void clearCache();

    // Turns parsed OBJ data into a flat-lit render mesh. Material colours (by name) tint faces;
    // faces without file normals get their face normal.
    static std::shared_ptr<Mesh> build(const ObjFile& obj, const std::string& name,
                                       const std::vector<std::pair<std::string, glm::vec4>>& materialColours = {});
};

}  // namespace engine
