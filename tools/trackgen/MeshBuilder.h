// Triangle meshes for the track, written as Wavefront OBJ text (positions, optional vertex colours
// or texture coordinates, and triangles; the renderer shades flat). A triangle's visible side is the one its normal cross(b - a, c - a) points to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace trackgen {

class MeshBuilder {
public:
    uint32_t addVertex(const glm::vec3& position);
    // A vertex with its own colour (a mesh of many colours in one draw); a mesh has colours on
    // every vertex or on none.
    uint32_t addVertex(const glm::vec3& position, const glm::vec3& colour);
    // A vertex with a texture coordinate; a mesh has them on every vertex or on none.
    uint32_t addVertexUv(const glm::vec3& position, const glm::vec2& uv);
    // Every vertex and triangle of another mesh, moved by `offset` (metres).
    void append(const MeshBuilder& other, const glm::vec3& offset = glm::vec3(0.0f));
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A quad a-b-c-d in order around its edge, split along a-c.
    void addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Both windings, for thin walls seen from either side.
    void addDoubleSidedQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return triangles_.size() / 3; }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    bool empty() const { return triangles_.empty(); }

    // Positions with 3 decimals (millimetres).
    std::string toObj(const std::string& name) const;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> colours_;
    std::vector<glm::vec2> uvs_;
    std::vector<uint32_t> triangles_;
};

}  // namespace trackgen
