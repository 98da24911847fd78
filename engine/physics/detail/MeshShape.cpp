// The mesh shape's kept world bounds.
#include "engine/physics/detail/MeshShape.h"

#include <cstring>

namespace engine::physics_detail {
namespace {

// The twelve numbers of a pose (the basis rows' first three lanes and the origin's), bit for bit.
void poseNumbers(const btTransform& t, uint32_t out[12]) {
    const btMatrix3x3& m = t.getBasis();
    for (int r = 0; r < 3; ++r) std::memcpy(&out[r * 3], &m[r][0], 3 * sizeof(btScalar));
    std::memcpy(&out[9], &t.getOrigin()[0], 3 * sizeof(btScalar));
}

}  // namespace

void MeshShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const {
    static_assert(sizeof(btScalar) == sizeof(uint32_t));
    uint32_t pose[12];
    poseNumbers(transform, pose);
    const btScalar margin = getMargin();
    if (std::memcmp(&margin, &keptMargin_, sizeof margin) != 0) {
        kept_[0].valid = kept_[1].valid = false;
        keptMargin_ = margin;
    }
    for (int i = 0; i < 2; ++i) {
        const Bounds& b = kept_[i];
        if (b.valid && std::memcmp(b.pose, pose, sizeof pose) == 0) {
            lastUsed_ = i;
            aabbMin = b.min;
            aabbMax = b.max;
            return;
        }
    }
    Bounds& b = kept_[1 - lastUsed_];
    btBvhTriangleMeshShape::getAabb(transform, b.min, b.max);
    std::memcpy(b.pose, pose, sizeof pose);
    b.valid = true;
    aabbMin = b.min;
    aabbMax = b.max;
}

void MeshShape::setLocalScaling(const btVector3& scaling) {
    kept_[0].valid = kept_[1].valid = false;
    btBvhTriangleMeshShape::setLocalScaling(scaling);
}

}  // namespace engine::physics_detail
