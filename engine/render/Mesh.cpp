// Mesh bounds and merging.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
// Keeps a mesh's derived state in step with its data: finish() validates the indices, measures the
// bounds and takes a fresh version, and append() ends by calling it. Versions come from one atomic
// counter shared by every mesh and starting at 1, so 0 marks a mesh that was never finished.
std::atomic<uint64_t> g_nextVersion{1};
}

glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with practically no area has no direction to normalise, so up stands in instead
    // of a division by zero.
    return len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

void Mesh::finish() {
    if (indices.size() % 3 != 0) throw std::invalid_argument("mesh " + name + ": index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= vertices.size()) throw std::invalid_argument("mesh " + name + ": index out of range");
    if (vertices.empty()) {
        min_ = max_ = glm::vec3(0.0f);
        radius_ = 0.0f;
    } else {
        min_ = max_ = vertices.front().position;
        for (const auto& v : vertices) {
            min_ = glm::min(min_, v.position);
            max_ = glm::max(max_, v.position);
        }
        const glm::vec3 centre = boundsCentre();
        radius_ = 0.0f;
        // Measured from the box centre, not the origin, so it pairs with boundsCentre().
        for (const auto& v : vertices) radius_ = std::max(radius_, glm::length(v.position - centre));
    }
    version_ = g_nextVersion.fetch_add(1);
}

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns clockwise faces anticlockwise; swap two corners to keep fronts in front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        // With 4 vertices already present, triangle 0,1,2 becomes 4,5,6, or 4,6,5 when mirrored.
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    finish();
}

}  // namespace engine
