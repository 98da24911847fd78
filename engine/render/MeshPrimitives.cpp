// Box, sphere and plane meshes.
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds meshes in code, with addQuad() as the building block of boxes and planes, while the
// sphere makes a grid of shared vertices and joins it with triangles. addQuad() only appends
// vertices and indices, so its caller has to run finish() once the last quad is in, as the makers
// here do before returning.
void addQuad(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::u8vec4 colour) {
    // The corners run bottom left, top left, top right, bottom right as seen from in front, which
    // is clockwise; the first three give the normal.
    const glm::vec3 n = faceNormal(centre - u - v, centre - u + v, centre + u + v);
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre - u - v, n, colour, {0.0f, 0.0f}});
    mesh.vertices.push_back({centre - u + v, n, colour, {0.0f, 1.0f}});
    mesh.vertices.push_back({centre + u + v, n, colour, {1.0f, 1.0f}});
    mesh.vertices.push_back({centre + u - v, n, colour, {1.0f, 0.0f}});
    // Two triangles share the diagonal from corner 0 to corner 2 and keep the clockwise order.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

std::shared_ptr<Mesh> makeBox(glm::vec3 size, glm::u8vec4 colour) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // addQuad() takes half axes, so a box of size 2 x 4 x 6 reaches 1, 2 and 3 from the origin.
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // Each face: seen from outside, the right axis is cross(normal, up), up as given.
    addQuad(*mesh, -z, x, y, colour);   // back  (normal -z)
    addQuad(*mesh, z, -x, y, colour);   // front (normal +z)
    addQuad(*mesh, x, z, y, colour);    // right (normal +x)
    addQuad(*mesh, -x, -z, y, colour);  // left  (normal -x)
    addQuad(*mesh, y, x, z, colour);    // top   (normal +y)
    addQuad(*mesh, -y, x, -z, colour);  // bottom (normal -y)
    mesh->finish();
    return mesh;
}

std::shared_ptr<Mesh> makeSphere(float diameter, int rings, glm::u8vec4 colour) {
    // At least 2 rings are needed to have a row between the poles and so enclose any volume.
    rings = std::clamp(rings, 2, 64);
    const int segments = rings * 2;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    const float r = diameter * 0.5f;
    for (int j = 0; j <= rings; ++j) {
        const float theta = 3.14159265f * static_cast<float>(j) / static_cast<float>(rings);
        // Runs one past the last segment: the closing column repeats the positions of the first
        // but carries u = 1, so the texture doesn't run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            const float phi = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh->vertices.push_back({n * r, n, colour,
                                      {static_cast<float>(i) / static_cast<float>(segments),
                                       static_cast<float>(j) / static_cast<float>(rings)}});
        }
    }
    // Each row holds segments + 1 vertices: with 8 rings a row has 17, so at(1, 0) is 17.
    const auto at = [segments](int j, int i) { return static_cast<uint32_t>(j * (segments + 1) + i); };
    const auto triangle = [&mesh](uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3& pa = mesh->vertices[a].position;
        const glm::vec3& pb = mesh->vertices[b].position;
        const glm::vec3& pc = mesh->vertices[c].position;
        // Wound so that the front faces outward; the triangles at the poles collapse and are skipped.
        const glm::vec3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, n) < 1e-12f) return;
        // The sphere is centred on the origin, so the sum of the corners points outward; a normal
        // against it means the winding must be reversed.
        if (glm::dot(n, pa + pb + pc) < 0.0f) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            triangle(at(j, i), at(j + 1, i), at(j + 1, i + 1));
            triangle(at(j, i), at(j + 1, i + 1), at(j, i + 1));
        }
    mesh->finish();
    return mesh;
}

std::shared_ptr<Mesh> makePlane(glm::vec2 size, int cells, glm::u8vec4 colour) {
    cells = std::clamp(cells, 1, 1024);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const glm::vec2 cell = size / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // For size 10 in 2 cells, the centres along x lie at -2.5 and 2.5.
            const glm::vec3 centre(-size.x * 0.5f + (static_cast<float>(i) + 0.5f) * cell.x, 0.0f,
                                   -size.y * 0.5f + (static_cast<float>(j) + 0.5f) * cell.y);
            const auto base = mesh->vertices.size();
            addQuad(*mesh, centre, glm::vec3(cell.x * 0.5f, 0, 0), glm::vec3(0, 0, cell.y * 0.5f), colour);
            for (size_t k = base; k < mesh->vertices.size(); ++k) {
                const glm::vec3& p = mesh->vertices[k].position;
                // Replaces the 0..1 per quad set by addQuad() with the position within the whole
                // plane: for size 10, x = -5 gives 0 and x = 5 gives 1.
                mesh->vertices[k].uv = {p.x / size.x + 0.5f, p.z / size.y + 0.5f};
            }
        }
    }
    mesh->finish();
    return mesh;
}

}  // namespace engine
