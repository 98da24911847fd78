// OBJ assets to render meshes.
#include "engine/render/MeshAssets.h"

#include <mutex>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Resources.h"

namespace engine {
namespace {

// Loads OBJ files into shared, immutable meshes. A request first looks in a table keyed by
// resource path; on a miss the file is parsed, its material colours are read from the library
// beside it, and build() flattens both into unshared vertices with baked colours. The table is
// reached only with the mutex held, by load() and clearCache() alike, while build() touches no
// shared state.
std::mutex& cacheMutex() {
    // Worker threads (the trainer's worlds) load through the same cache.
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, MeshPtr, std::less<>>& cache() {
    static std::map<std::string, MeshPtr, std::less<>> table;
    return table;
}

glm::u8vec4 toBytes(glm::vec4 c) {
    const glm::vec4 clamped = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    // Rounds instead of truncating: 0.5 gives 127.5 and is stored as 128.
    return glm::u8vec4(glm::round(clamped * 255.0f));
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::shared_ptr<Mesh> MeshAssets::build(const ObjFile& obj, const std::string& name,
                                        const std::vector<std::pair<std::string, glm::vec4>>& materialColours) {
    // Runs parallel to materialNames, so a triangle's material index finds its tint directly.
    // Names without a colour stay white, and the last of several equal names wins.
    std::vector<glm::vec4> faceTint(obj.materialNames.size(), glm::vec4(1.0f));
    for (size_t i = 0; i < obj.materialNames.size(); ++i)
        for (const auto& [mtl, colour] : materialColours)
            if (mtl == obj.materialNames[i]) faceTint[i] = colour;

    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->vertices.reserve(obj.triangles.size() * 3);
    mesh->indices.reserve(obj.triangles.size() * 3);
    for (const auto& t : obj.triangles) {
        const ObjFile::Corner* c[3] = {&t.corners[0], &t.corners[1], &t.corners[2]};
        glm::vec3 n = faceNormal(obj.positions[c[0]->position], obj.positions[c[1]->position],
                                 obj.positions[c[2]->position]);
        // All three corners need a normal; otherwise the winding in the file stands.
        if (c[0]->normal >= 0 && c[1]->normal >= 0 && c[2]->normal >= 0) {
            const glm::vec3 fileNormal =
                obj.normals[c[0]->normal] + obj.normals[c[1]->normal] + obj.normals[c[2]->normal];
            // The file's normals say where the front is; a face wound the other way is turned round.
            if (glm::dot(fileNormal, n) < 0.0f) {
                // Only the local pointers are swapped, so each corner keeps its own uv, and the
                // negated normal matches the new order.
                std::swap(c[1], c[2]);
                n = -n;
            }
        }
        const glm::vec4 tint = t.material >= 0 ? faceTint[static_cast<size_t>(t.material)] : glm::vec4(1.0f);
        for (const auto* corner : c) {
            Vertex v;
            v.position = obj.positions[corner->position];
            v.normal = n;  // flat: one normal per face is the low-poly look
            const glm::vec3 rgb = obj.colours.empty() ? glm::vec3(1.0f) : obj.colours[corner->position];
            v.colour = toBytes(glm::vec4(rgb, 1.0f) * tint);
            // OBJ puts v = 0 at the bottom of the picture, as our textures do.
            if (corner->uv >= 0) v.uv = obj.uvs[corner->uv];
            mesh->indices.push_back(static_cast<uint32_t>(mesh->vertices.size()));
            mesh->vertices.push_back(v);
        }
    }
    mesh->finish();
    return mesh;
}

MeshPtr MeshAssets::load(std::string_view resourcePath) {
    // Held through reading and building too, so two threads asking for the same path can't both
    // parse it; the second finds the finished entry.
    const std::lock_guard lock(cacheMutex());
    if (auto it = cache().find(resourcePath); it != cache().end()) return it->second;
    const auto file = Resources::requireFile(resourcePath, {".obj"});
    const ObjFile obj = ObjFile::parse(readFile(file), file.filename().string());
    std::vector<std::pair<std::string, glm::vec4>> colours;
    if (!obj.materialLibrary.empty()) {
        const auto mtl = file.parent_path() / obj.materialLibrary;
        // A missing material library leaves the faces white; the mesh itself is still usable.
        if (obj.materialLibrary.find("..") == std::string::npos && std::filesystem::exists(mtl))
            colours = parseMtlColours(readFile(mtl));
    }
    MeshPtr mesh = build(obj, std::string(resourcePath), colours);
    // Stored only after everything succeeded: a load that throws leaves no entry, and the next
    // call tries again.
    cache()[std::string(resourcePath)] = mesh;
    return mesh;
}

void MeshAssets::clearCache() {
    const std::lock_guard lock(cacheMutex());
    // Drops only the table's references; meshes still held elsewhere live on, and a later load()
    // builds a new one.
    cache().clear();
}

}  // namespace engine
