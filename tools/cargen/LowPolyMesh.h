// A flat-shaded, vertex-coloured triangle mesh built from convex solids (boxes, tapered blocks,
// prisms), written as Wavefront OBJ with a colour per vertex. Every solid is convex, so each of
// its faces is turned to face away from the solid's centre: the front is then clockwise seen from
// outside, as the renderer expects, whichever order the corners were given in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cargen {

enum class Axis { X, Y, Z };

class LowPolyMesh {
public:
    // Applied to every point added from now on (e.g. to tilt a propeller blade).
    void setTransform(const glm::mat4& transform) { transform_ = transform; }
    void resetTransform() { transform_ = glm::mat4(1.0f); }

    // An axis-aligned box by centre and full size (metres).
    void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& colour);
    // A block between two horizontal rectangles, symmetric about x = centreX: the bottom at y0 with
    // half-width w0 reaching from z0 (rear) to z1 (front), the top at y1 with w1 from z2 to z3.
    // Cabins, windscreens, hoods and wedges are all such blocks.
    void block(float y0, float y1, float w0, float w1, float z0, float z1, float z2, float z3,
               const glm::vec3& colour, float centreX = 0.0f);
    // Any hexahedron: the bottom face's four corners, then the top face's, both in the same turn.
    void hexahedron(const std::array<glm::vec3, 8>& corners, const glm::vec3& colour);
    // A prism of `segments` sides around an axis, `length` long, centred at `centre`; radius1 at
    // the far end (default: the same) makes a truncated cone.
    void cylinder(Axis axis, const glm::vec3& centre, float radius, float length, int segments,
                  const glm::vec3& colour, float radius1 = -1.0f);
    // A flat quad (two triangles) facing along +axis (sign > 0) or -axis: decals, lamps, stripes.
    // size.x runs along z for an x-facing quad and along x otherwise; size.y along y, or along z
    // for a y-facing quad.
    void decal(const glm::vec3& centre, Axis facing, float sign, const glm::vec2& size, const glm::vec3& colour);
    void append(const LowPolyMesh& other);

    size_t triangleCount() const { return triangles_.size(); }
    bool empty() const { return triangles_.empty(); }
    // Positions with 3 decimals (millimetres), colours with 3.
    std::string toObj(const std::string& name) const;

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec3 colour;
    };
    // One face of a convex solid (3 or 4 corners in order around it); degenerate faces are dropped.
    void face(const std::vector<glm::vec3>& corners, const glm::vec3& solidCentre, const glm::vec3& colour);
    uint32_t vertex(const glm::vec3& position, const glm::vec3& colour);

    glm::mat4 transform_{1.0f};
    std::vector<Vertex> vertices_;
    std::vector<std::array<uint32_t, 3>> triangles_;
};

}  // namespace cargen
