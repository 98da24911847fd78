// Mesh collider properties.
#include "engine/physics/MeshCollider.h"

namespace engine {

MeshCollider::MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : mesh_(std::move(mesh)) {}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    // The new mesh is stored first, so whatever shapeChanged() sets off already finds it through
    // mesh().
    shapeChanged();
}

}  // namespace engine
