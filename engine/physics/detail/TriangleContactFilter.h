// Internal to engine/physics: skips the contact query of a car's box or capsule against a track
// triangle whose plane lies clearly beyond contact distance.
//
// A body over a triangle mesh meets every triangle whose bounding box its own bounding box touches:
// the road under it, but also the terrain and shoulder triangles below the road, which the
// distance query (several GJK runs per triangle, see the multi-point set-up) then finds far apart.
// A shape farther from the triangle than the contact threshold can have no contact with it, so the
// query is skipped and the contacts are exactly those the full query would have made. The gap is
// exact for a capsule (its core segment against the triangle: the coplanar road triangles around the
// one under it are the common case) and the distance from the triangle's plane for a box.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>

#include "engine/physics/detail/CapsuleTriangleContact.h"

namespace engine::physics_detail {

class TriangleContactFilter : public btCollisionAlgorithmCreateFunc {
public:
    // `full` makes the query for pairs that pass; the filter is registered for (convex, triangle).
    explicit TriangleContactFilter(btCollisionAlgorithmCreateFunc* full) : full_(full) {}
    // For (capsule, triangle): the capsule contacts behind it take over what the filter measured.
    struct CapsuleContacts {};
    explicit TriangleContactFilter(CapsuleContacts) : full_(nullptr), capsuleContacts_(true) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* convex,
                                                   const btCollisionObjectWrapper* triangle) override;

    // A lower bound of the distance between the shape and the triangle, margins included (metres,
    // negative when they overlap): the capsule's exact distance, the box's distance from the plane;
    // -infinity, never filtered, for other shapes and for a sliver triangle without a trustworthy plane.
    static float gap(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& triangle);

private:
    btCollisionAlgorithmCreateFunc* full_;
    bool capsuleContacts_ = false;
    CapsuleTriangleQuery measured_;  // the last capsule pair measured, handed to its contacts
    btEmptyAlgorithm::CreateFunc empty_;
};

}  // namespace engine::physics_detail
