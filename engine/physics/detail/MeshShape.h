// Internal to engine/physics: the triangle mesh shape of a mesh collider.
//
// A track mesh stands still and spans the map, so every part of every car that comes near it asks
// for its world bounds several times a substep (Bullet's compound pairs test each child against
// them). The bounds of the last pose asked for are kept and handed out again while that pose and
// the shape's margin and scale are unchanged: the same values, without the work.
#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cstdint>

namespace engine::physics_detail {

class MeshShape : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;

private:
    // Two poses are kept: the mesh's own, asked for by every child of every car near it, and the
    // last other one (a car's frame, which changes every substep), so the one does not push out the other.
    struct Bounds {
        bool valid = false;
        uint32_t pose[12] = {};  // the pose's twelve numbers, bit for bit
        btVector3 min, max;
    };
    mutable Bounds kept_[2];
    mutable int lastUsed_ = 0;
    mutable btScalar keptMargin_ = 0;
};

}  // namespace engine::physics_detail
