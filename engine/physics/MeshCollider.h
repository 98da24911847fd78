// A triangle mesh collider for static level geometry (roads, terrain, walls). It may also sit on
// a kinematic body; on a dynamic body it is not supported and stays out of the world (an error
// is logged). Template type "MeshCollider":
//   "mesh": resource path of a collision mesh file (TriangleMesh.h), or inline
//   "vertices": [x0, y0, z0, ...] and "indices": [a0, b0, c0, ...];
//   plus the material and trigger properties of "BoxCollider" ("center" is not used).
#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh);
    Shape shape() const override { return Shape::Mesh; }

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
