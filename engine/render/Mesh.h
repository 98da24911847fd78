// Triangle mesh data: positions, normals, colours and UVs per vertex, three indices per triangle.
// Positions are in the object's local frame (left-handed, y up, z forward); a triangle's front
// face is clockwise as seen from in front of it. The low-poly look keeps vertices unshared
// between faces, so every face is lit flat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::u8vec4 colour{255, 255, 255, 255};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    // Recomputes the bounds and marks the mesh for upload again; call after changing the data.
    void finish();
    uint64_t version() const { return version_; }

    // Bounds in local space, for culling.
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }
    glm::vec3 boundsCentre() const { return (min_ + max_) * 0.5f; }
    float boundsRadius() const { return radius_; }

    // Appends another mesh moved by a matrix (normals follow), e.g. to merge static parts into one draw.
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

private:
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
    float radius_ = 0.0f;
    uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Face normal of a triangle whose front is clockwise in the left-handed frame.
glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

}  // namespace engine
