/*
 * Collects vertices and index triples and turns them into OBJ text. Colours and texture
 * coordinates live in arrays parallel to the positions, so each is either empty or as long as the
 * vertex array. The add calls return the index that later triangle and quad calls take, and append
 * shifts another mesh's indices to fit behind the existing ones.
 */
#include "trackgen/MeshBuilder.h"

#include <stdexcept>

#include "trackgen/NumberFormat.h"

namespace trackgen {

uint32_t MeshBuilder::addVertex(const glm::vec3& position) {
    vertices_.push_back(position);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

uint32_t MeshBuilder::addVertex(const glm::vec3& position, const glm::vec3& colour) {
    // Tested before anything is pushed: after three plain vertices the sizes are 0 and 3, so a
    // coloured one is refused. The same test in addVertexUv means these calls cannot mix colours
    // and texture coordinates in one mesh.
    if (colours_.size() != vertices_.size()) throw std::logic_error("a mesh has colours on every vertex or on none");
    colours_.push_back(colour);
    return addVertex(position);
}

uint32_t MeshBuilder::addVertexUv(const glm::vec3& position, const glm::vec2& uv) {
    if (uvs_.size() != vertices_.size()) throw std::logic_error("a mesh has texture coordinates on every vertex or on none");
    uvs_.push_back(uv);
    return addVertex(position);
}

void MeshBuilder::append(const MeshBuilder& other, const glm::vec3& offset) {
    if (other.vertices_.empty()) return;
    const bool coloured = !other.colours_.empty(), mapped = !other.uvs_.empty();
    // A mesh without vertices takes on whatever attributes the other one has.
    if ((coloured != !colours_.empty() || mapped != !uvs_.empty()) && !vertices_.empty())
        throw std::logic_error("appended meshes must carry the same vertex attributes");
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (const glm::vec3& v : other.vertices_) vertices_.push_back(v + offset);
    colours_.insert(colours_.end(), other.colours_.begin(), other.colours_.end());
    uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
    // With 4 vertices already here, the other mesh's triangle 0, 1, 2 becomes 4, 5, 6.
    for (const uint32_t i : other.triangles_) triangles_.push_back(base + i);
}

void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    triangles_.insert(triangles_.end(), {a, b, c});
}

void MeshBuilder::addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::addDoubleSidedQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addQuad(a, b, c, d);
    // The reversed order turns the normals round while sharing the same four vertices and the same
    // a-c diagonal.
    addQuad(a, d, c, b);
}

std::string MeshBuilder::toObj(const std::string& name) const {
    std::string out;
    out.reserve(vertices_.size() * 32 + triangles_.size() * 8 + 64);
    out += "# trackgen mesh: " + std::to_string(vertices_.size()) + " vertices, " +
           std::to_string(triangleCount()) + " triangles\n";
    out += "o " + name + "\n";
    // Catches plain vertices added after coloured ones, which addVertex(position) lets through;
    // colours_[i] below relies on equal sizes.
    if (!colours_.empty() && colours_.size() != vertices_.size())
        throw std::logic_error("a mesh has colours on every vertex or on none");
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const glm::vec3& v = vertices_[i];
        out += "v " + fixed(v.x, 3) + " " + fixed(v.y, 3) + " " + fixed(v.z, 3);
        if (!colours_.empty()) {
            const glm::vec3& c = colours_[i];
            out += " " + fixed(c.x, 3) + " " + fixed(c.y, 3) + " " + fixed(c.z, 3);
        }
        out += "\n";
    }
    if (!uvs_.empty() && uvs_.size() != vertices_.size())
        throw std::logic_error("a mesh has texture coordinates on every vertex or on none");
    for (const glm::vec2& uv : uvs_) out += "vt " + fixed(uv.x, 4) + " " + fixed(uv.y, 4) + "\n";
    // With texture coordinates a corner names its vertex twice: position and coordinate share the index.
    const auto corner = [&](uint32_t i) {
        // OBJ counts from 1, so index 0 is written as "1", or "1/1" with texture coordinates.
        const std::string n = std::to_string(i + 1);
        return uvs_.empty() ? n : n + "/" + n;
    };
    for (size_t i = 0; i < triangles_.size(); i += 3)
        out += "f " + corner(triangles_[i]) + " " + corner(triangles_[i + 1]) + " " + corner(triangles_[i + 2]) + "\n";
    return out;
}

}  // namespace trackgen
