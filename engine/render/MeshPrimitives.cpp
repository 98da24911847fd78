// Box and plane meshes.
#include "engine/render/MeshPrimitives.h"

#include <algorithm>

namespace engine {

void addQuad(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::u8vec4 colour) {
    const glm::vec3 n = faceNormal(centre - u - v, centre - u + v, centre + u + v);
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre - u - v, n, colour, {0.0f, 0.0f}});
    mesh.vertices.push_back({centre - u + v, n, colour, {0.0f, 1.0f}});
    mesh.vertices.push_back({centre + u + v, n, colour, {1.0f, 1.0f}});
    mesh.vertices.push_back({centre + u - v, n, colour, {1.0f, 0.0f}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

std::shared_ptr<Mesh> makeBox(glm::vec3 size, glm::u8vec4 colour) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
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

std::shared_ptr<Mesh> makePlane(glm::vec2 size, int cells, glm::u8vec4 colour) {
    cells = std::clamp(cells, 1, 1024);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const glm::vec2 cell = size / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const glm::vec3 centre(-size.x * 0.5f + (static_cast<float>(i) + 0.5f) * cell.x, 0.0f,
                                   -size.y * 0.5f + (static_cast<float>(j) + 0.5f) * cell.y);
            const auto base = mesh->vertices.size();
            addQuad(*mesh, centre, glm::vec3(cell.x * 0.5f, 0, 0), glm::vec3(0, 0, cell.y * 0.5f), colour);
            for (size_t k = base; k < mesh->vertices.size(); ++k) {
                const glm::vec3& p = mesh->vertices[k].position;
                mesh->vertices[k].uv = {p.x / size.x + 0.5f, p.z / size.y + 0.5f};
            }
        }
    }
    mesh->finish();
    return mesh;
}

}  // namespace engine
