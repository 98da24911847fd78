// Internal to engine/physics: the triangle mesh shape of a mesh collider.
//
// A track mesh stands still and spans the map, so every part of every car asks it for triangles
// near it twice a step, and most of those queries find few or none. Two things make that cheaper,
// both giving exactly what Bullet's own shape gives:
// - Its world bounds are asked for several times per car part; the bounds of the last two poses
//   asked for are kept (the mesh's own and a car's frame) while the margin and scale stay.
// - The triangles a box meets come from a flat grid over the tree's leaves instead of a walk down
//   the tree: the same leaves (those whose quantized box meets the query's quantized box, the test
//   the walk makes at every leaf it reaches, and it reaches every such leaf since a parent's box
//   holds its children's), in the same order (the tree's node order), with the same corners.
//   Rays (the wheels' ground probes) take the same leaves where the ray also passes through the
//   leaf's box. Bullet's ray walk hands on a few more (a leaf right after a node the ray passed
//   keeps that node's answer): their triangles lie off the ray's box, so none of them is hit.
#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class MeshShape : public btBvhTriangleMeshShape {
public:
    // Builds the tree (quantized) and the grid over its leaves.
    explicit MeshShape(btStridingMeshInterface* mesh);

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Bullet's ray walk (performRaycast) answered from the grid: the leaves whose quantized boxes
    // meet the ray's and whose boxes the ray passes through (the tests the walk makes), in node
    // order, to the callback. False, with nothing reported, when the grid cannot answer.
    bool raycast(btTriangleCallback* callback, const btVector3& raySource, const btVector3& rayTarget) const;

    // False when no leaf's quantized box meets the box's (mesh space): a query with it would
    // report no triangle. True when the grid cannot tell.
    bool meetsAnyLeaf(const btVector3& aabbMin, const btVector3& aabbMax) const;

    bool hasGrid() const { return !cellStart_.empty(); }

private:
    void buildGrid();
    // The leaves whose quantized boxes meet [qmin, qmax], in node order, into picked_; false if the
    // grid cannot answer (none built, or a query already under way).
    bool pickLeaves(const unsigned short* qmin, const unsigned short* qmax) const;
    struct PartArrays;
    void processLeaf(btTriangleCallback* callback, PartArrays& arrays, int part, int triangle) const;

    struct Bounds {
        bool valid = false;
        uint32_t pose[12] = {};  // the pose's twelve numbers, bit for bit
        btVector3 min, max;
    };
    mutable Bounds kept_[2];
    mutable int lastUsed_ = 0;
    mutable btScalar keptMargin_ = 0;

    // The grid: cells over the quantized x and z of the tree, each listing the leaves (node
    // indices, ascending) whose boxes reach into it.
    static constexpr int kCellShift = 10;  // 65536 quantized units -> 64 cells a side
    static constexpr int kCells = 65536 >> kCellShift;
    btOptimizedBvh* tree_ = nullptr;
    // Sixteen bits each (a track mesh has a few thousand triangles; a larger one is walked as
    // Bullet walks it), to keep the grids of a whole track within a few hundred kilobytes.
    std::vector<uint16_t> cellStart_;   // kCells * kCells + 1 offsets into cellLeaves_, or empty
    std::vector<uint16_t> cellLeaves_;
    mutable std::vector<uint16_t> seen_;    // per node: the query that last looked at it
    mutable uint16_t query_ = 0;
    mutable std::vector<uint32_t> picked_;
    mutable bool busy_ = false;
};

}  // namespace engine::physics_detail
