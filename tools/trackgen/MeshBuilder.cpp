#include "trackgen/MeshBuilder.h"

#include <stdexcept>

#include "trackgen/NumberFormat.h"

namespace trackgen {

uint32_t MeshBuilder::addVertex(const glm::vec3& position) {
    vertices_.push_back(position);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

uint32_t MeshBuilder::addVertex(const glm::vec3& position, const glm::vec3& colour) {
    if (colours_.size() != vertices_.size()) throw std::logic_error("a mesh has colours on every vertex or on none");
    colours_.push_back(colour);
    return addVertex(position);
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
    addQuad(a, d, c, b);
}

std::string MeshBuilder::toObj(const std::string& name) const {
    std::string out;
    out.reserve(vertices_.size() * 32 + triangles_.size() * 8 + 64);
    out += "# trackgen mesh: " + std::to_string(vertices_.size()) + " vertices, " +
           std::to_string(triangleCount()) + " triangles\n";
    out += "o " + name + "\n";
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
    for (size_t i = 0; i < triangles_.size(); i += 3)
        out += "f " + std::to_string(triangles_[i] + 1) + " " + std::to_string(triangles_[i + 1] + 1) + " " +
               std::to_string(triangles_[i + 2] + 1) + "\n";
    return out;
}

}  // namespace trackgen
