// Building Bullet shapes from collider components.
#include "engine/physics/detail/Shapes.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/MeshShape.h"

namespace engine::physics_detail {
namespace {

constexpr float kMinSize = 1e-4f;  // metres: Bullet needs a shape with some extent

// Bullet keeps a margin around boxes; it must stay well inside the smallest half edge.
float boxMargin(const glm::vec3& half) { return std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})); }

// Capsule radius and total height at a scale: the radius follows the larger of the two cross axes.
void scaledCapsule(const CapsuleCollider& c, const glm::vec3& scale, float& radius, float& height) {
    const glm::vec3 s = glm::abs(scale);
    const int axis = c.direction();
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    radius = std::max(kMinSize, c.radius() * across);
    height = std::max(2.0f * radius, c.height() * along);
}

}  // namespace

MeshData::~MeshData() = default;

std::unique_ptr<btCollisionShape> buildConvexShape(const Collider& collider, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            const glm::vec3 half = glm::max(box.size() * s * 0.5f, glm::vec3(kMinSize));
            auto shape = std::make_unique<btBoxShape>(toBt(half));
            shape->setMargin(boxMargin(half));  // keeps the outer size
            return shape;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            return std::make_unique<btSphereShape>(std::max(kMinSize, sphere.radius() * std::max({s.x, s.y, s.z})));
        }
        case Collider::Shape::Capsule: {
            float radius = 0, height = 0;
            scaledCapsule(static_cast<const CapsuleCollider&>(collider), scale, radius, height);
            // Built along y; shapeAxes() turns it onto the collider's axis.
            return std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
        }
        case Collider::Shape::Mesh: break;
    }
    return nullptr;
}

glm::quat shapeAxes(const Collider& collider) {
    if (collider.shape() != Collider::Shape::Capsule) return glm::quat(1, 0, 0, 0);
    const int axis = static_cast<const CapsuleCollider&>(collider).direction();
    const float halfPi = glm::half_pi<float>();
    if (axis == 0) return glm::angleAxis(-halfPi, glm::vec3(0, 0, 1));  // y onto x
    if (axis == 2) return glm::angleAxis(halfPi, glm::vec3(1, 0, 0));   // y onto z
    return glm::quat(1, 0, 0, 0);
}

MassElement massElementFor(const Collider& collider, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (collider.shape()) {
        case Collider::Shape::Box: return boxMass(static_cast<const BoxCollider&>(collider).size() * s);
        case Collider::Shape::Sphere:
            return sphereMass(static_cast<const SphereCollider&>(collider).radius() * std::max({s.x, s.y, s.z}));
        case Collider::Shape::Capsule: {
            float radius = 0, height = 0;
            scaledCapsule(static_cast<const CapsuleCollider&>(collider), scale, radius, height);
            return capsuleMass(radius, height);
        }
        case Collider::Shape::Mesh: break;
    }
    return {};
}

std::unique_ptr<btCollisionShape> buildMeshShape(const MeshCollider& collider, const glm::vec3& scale, MeshData& data) {
    const auto& mesh = collider.mesh();
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    data.vertices.clear();
    data.vertices.reserve(mesh->vertices.size());
    for (const auto& v : mesh->vertices) data.vertices.push_back(toBt(v * scale));
    data.indices.assign(mesh->indices.begin(), mesh->indices.begin() + static_cast<long>(mesh->triangleCount() * 3));
    // A mirroring scale turns every triangle inside out; swap two corners to keep the fronts.
    if (scale.x * scale.y * scale.z < 0.0f)
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) std::swap(data.indices[i + 1], data.indices[i + 2]);
    data.array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data.indices.size() / 3), data.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(data.vertices.size()), const_cast<btScalar*>(&data.vertices[0][0]),
        static_cast<int>(sizeof(btVector3)));
    auto shape = std::make_unique<MeshShape>(data.array.get());
    // Contacts sliding over the seams between triangles would catch on the inner edges without this.
    data.edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), data.edges.get());
    return shape;
}

}  // namespace engine::physics_detail
