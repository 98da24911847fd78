/*
 * Builds a triangle list in memory from simple solids and prints it as OBJ text. box and block
 * only work out eight corners for hexahedron; hexahedron, cylinder and decal move their points
 * through the current transform and hand each side to face, which cuts it into triangles and turns
 * them outward. A triangle holds indices into the vertex list, and its three vertices are used by
 * no other triangle. toObj comes last, once the shapes are in.
 */
#include "cargen/LowPolyMesh.h"

#include <cmath>

#include "cargen/TextFormat.h"

namespace cargen {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

glm::vec3 centreOf(const std::vector<glm::vec3>& points) {
    // The list must not be empty, since the sum is divided by its size.
    glm::vec3 sum(0.0f);
    for (const auto& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

}  // namespace

uint32_t LowPolyMesh::vertex(const glm::vec3& position, const glm::vec3& colour) {
    vertices_.push_back({position, colour});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void LowPolyMesh::face(const std::vector<glm::vec3>& corners, const glm::vec3& solidCentre, const glm::vec3& colour) {
    // Split into a fan and keep each triangle that has an area, facing out of the solid.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        glm::vec3 a = corners[0], b = corners[i], c = corners[i + 1];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // The length of n is twice the triangle's area, so anything under half a square millimetre
        // is dropped. This lets shapes collapse: a block with w1 = 0 loses its top face and keeps
        // one triangle at each end.
        if (glm::length(n) < 1e-6f) continue;
        // Swapping two corners reverses the normal. In a unit box the bottom and top faces both
        // start with n = (0, -1, 0); the bottom's centre lies 0.5 below the solid's, so the dot
        // product is 0.5 and it stays, while the top gives -0.5 and is swapped.
        if (glm::dot(n, centreOf(corners) - solidCentre) < 0.0f) std::swap(b, c);
        // A braced list is evaluated left to right, so the vertices are appended in the order a,
        // b, c on every compiler and the output stays the same.
        triangles_.push_back({vertex(a, colour), vertex(b, colour), vertex(c, colour)});
    }
}

void LowPolyMesh::hexahedron(const std::array<glm::vec3, 8>& local, const glm::vec3& colour) {
    std::vector<glm::vec3> p;
    for (const auto& c : local) p.push_back(glm::vec3(transform_ * glm::vec4(c, 1.0f)));
    // Taken from the transformed corners, so that face compares points in one space and even a
    // mirroring transform ends with outward faces.
    const glm::vec3 centre = centreOf(p);
    face({p[0], p[1], p[2], p[3]}, centre, colour);
    face({p[4], p[5], p[6], p[7]}, centre, colour);
    for (int i = 0; i < 4; ++i) {
        // Wraps the last side back to the first corner: i = 3 joins corners 3, 0, 4 and 7. Corner
        // 4 + i must therefore stand over corner i, or the sides would cross.
        const int j = (i + 1) % 4;
        face({p[i], p[j], p[4 + j], p[4 + i]}, centre, colour);
    }
}

void LowPolyMesh::box(const glm::vec3& c, const glm::vec3& size, const glm::vec3& colour) {
    const glm::vec3 h = size * 0.5f;
    hexahedron({glm::vec3(c.x - h.x, c.y - h.y, c.z - h.z), glm::vec3(c.x + h.x, c.y - h.y, c.z - h.z),
                glm::vec3(c.x + h.x, c.y - h.y, c.z + h.z), glm::vec3(c.x - h.x, c.y - h.y, c.z + h.z),
                glm::vec3(c.x - h.x, c.y + h.y, c.z - h.z), glm::vec3(c.x + h.x, c.y + h.y, c.z - h.z),
                glm::vec3(c.x + h.x, c.y + h.y, c.z + h.z), glm::vec3(c.x - h.x, c.y + h.y, c.z + h.z)},
               colour);
}

void LowPolyMesh::block(float y0, float y1, float w0, float w1, float z0, float z1, float z2, float z3,
                        const glm::vec3& colour, float x) {
    // w0 and w1 are half-widths, so a w0 of 0.8 gives a bottom 1.6 wide. Both rectangles start at
    // the rear left and turn the same way, as hexahedron needs.
    hexahedron({glm::vec3(x - w0, y0, z0), glm::vec3(x + w0, y0, z0), glm::vec3(x + w0, y0, z1),
                glm::vec3(x - w0, y0, z1), glm::vec3(x - w1, y1, z2), glm::vec3(x + w1, y1, z2),
                glm::vec3(x + w1, y1, z3), glm::vec3(x - w1, y1, z3)},
               colour);
}

void LowPolyMesh::cylinder(Axis axis, const glm::vec3& centre, float radius, float length, int segments,
                           const glm::vec3& colour, float radius1) {
    // Any negative radius1 means a straight prism; 0 is a real value and gives a point, where the
    // far cap and half of each side have no area and are dropped by face.
    if (radius1 < 0.0f) radius1 = radius;
    // (u, v) span the cross-section, w runs along the axis.
    auto point = [&](float u, float v, float w) {
        // For an x axis u is the height, so the lowest point is at 180 degrees. Eight segments put
        // corners at 157.5 and 202.5 degrees, with a flat side between them; an odd count would
        // put a corner at 180.
        glm::vec3 local(0.0f);
        switch (axis) {
            case Axis::X: local = {w, u, v}; break;
            case Axis::Y: local = {u, w, v}; break;
            case Axis::Z: local = {u, v, w}; break;
        }
        return glm::vec3(transform_ * glm::vec4(centre + local, 1.0f));
    };
    std::vector<glm::vec3> nearRing, farRing;
    for (int i = 0; i < segments; ++i) {
        // Half a step of offset puts a flat side (not an edge) at the bottom of a wheel.
        const float a = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        nearRing.push_back(point(std::cos(a) * radius, std::sin(a) * radius, -length * 0.5f));
        farRing.push_back(point(std::cos(a) * radius1, std::sin(a) * radius1, length * 0.5f));
    }
    std::vector<glm::vec3> all = nearRing;
    all.insert(all.end(), farRing.begin(), farRing.end());
    // Both rings have the same number of points, so the average falls on the axis halfway along,
    // even when the radii differ.
    const glm::vec3 solidCentre = centreOf(all);
    face(nearRing, solidCentre, colour);
    face(farRing, solidCentre, colour);
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        face({nearRing[i], nearRing[j], farRing[j], farRing[i]}, solidCentre, colour);
    }
}

void LowPolyMesh::decal(const glm::vec3& c, Axis facing, float sign, const glm::vec2& size, const glm::vec3& colour) {
    const glm::vec2 h = size * 0.5f;
    std::vector<glm::vec3> corners;
    glm::vec3 normal(0.0f);
    switch (facing) {
        case Axis::X:
            corners = {{c.x, c.y - h.y, c.z - h.x}, {c.x, c.y - h.y, c.z + h.x}, {c.x, c.y + h.y, c.z + h.x}, {c.x, c.y + h.y, c.z - h.x}};
            normal = {1.0f, 0.0f, 0.0f};
            break;
        case Axis::Y:
            corners = {{c.x - h.x, c.y, c.z - h.y}, {c.x + h.x, c.y, c.z - h.y}, {c.x + h.x, c.y, c.z + h.y}, {c.x - h.x, c.y, c.z + h.y}};
            normal = {0.0f, 1.0f, 0.0f};
            break;
        case Axis::Z:
            corners = {{c.x - h.x, c.y - h.y, c.z}, {c.x + h.x, c.y - h.y, c.z}, {c.x + h.x, c.y + h.y, c.z}, {c.x - h.x, c.y + h.y, c.z}};
            normal = {0.0f, 0.0f, 1.0f};
            break;
    }
    for (auto& p : corners) p = glm::vec3(transform_ * glm::vec4(p, 1.0f));
    // A flat quad has no inside, so a point one unit behind it stands in for the solid's centre
    // and makes face turn it toward the chosen side. It goes through the transform too, so a
    // tilted decal still faces the right way. A sign of 0 counts as negative.
    const glm::vec3 behind = glm::vec3(transform_ * glm::vec4(c - normal * (sign > 0.0f ? 1.0f : -1.0f), 1.0f));
    face(corners, behind, colour);
}

void LowPolyMesh::append(const LowPolyMesh& other) {
    // Read before the insert, while it is still the index the first copied vertex will get: after
    // one box (36 vertices), index 0 of the other mesh becomes 36. The copied points keep their
    // positions; this mesh's transform is not applied to them.
    const auto offset = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const auto& t : other.triangles_) triangles_.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
}

std::string LowPolyMesh::toObj(const std::string& name) const {
    std::string out;
    out.reserve(vertices_.size() * 48 + triangles_.size() * 16 + 64);
    // The --stats option in main.cpp prints what follows the comma on this first line, so keep the
    // line first and the comma single.
    out += "# cargen mesh: " + std::to_string(vertices_.size()) + " vertices, " + std::to_string(triangles_.size()) +
           " triangles\n";
    out += "o " + name + "\n";
    for (const auto& v : vertices_)
        out += "v " + fixed(v.position.x, 3) + " " + fixed(v.position.y, 3) + " " + fixed(v.position.z, 3) + " " +
               fixed(v.colour.x, 3) + " " + fixed(v.colour.y, 3) + " " + fixed(v.colour.z, 3) + "\n";
    // OBJ counts vertices from 1, the list from 0.
    for (const auto& t : triangles_)
        out += "f " + std::to_string(t[0] + 1) + " " + std::to_string(t[1] + 1) + " " + std::to_string(t[2] + 1) + "\n";
    return out;
}

}  // namespace cargen
