// The mesh shape's kept world bounds and its grid over the tree's leaves.
#include "engine/physics/detail/MeshShape.h"

#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cstring>

namespace engine::physics_detail {
namespace {

// The twelve numbers of a pose (the basis rows' first three lanes and the origin's), bit for bit.
void poseNumbers(const btTransform& t, uint32_t out[12]) {
    const btMatrix3x3& m = t.getBasis();
    // The fourth lane of a btVector3 is no part of the pose, so leaving it out keeps stray bits
    // there from making equal poses differ.
    for (int r = 0; r < 3; ++r) std::memcpy(&out[r * 3], &m[r][0], 3 * sizeof(btScalar));
    std::memcpy(&out[9], &t.getOrigin()[0], 3 * sizeof(btScalar));
}

// Meshes with fewer triangles than this are walked as Bullet walks them.
constexpr int kLeavesForGrid = 32;

}  // namespace

// The two flags ask Bullet for a quantized tree and for building it at once; buildGrid() needs
// both, since it reads that tree's leaves straight away.
MeshShape::MeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true, true) { buildGrid(); }

void MeshShape::buildGrid() {
    // An empty cellStart_ is the sign that there is no grid, so clearing it first makes each early
    // return below leave the queries to Bullet's walk.
    cellStart_.clear();
    cellLeaves_.clear();
    // Fetched again on each build, because a change of scale can replace the tree, and the node
    // indices in the grid fit only the tree they were taken from.
    tree_ = getOptimizedBvh();
    if (!tree_ || !tree_->isQuantized()) return;
    const auto& nodes = tree_->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    // The root's escape index is the number of nodes in use (the array holds one more).
    const int used = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    if (used > nodes.size()) return;
    int leaves = 0;
    for (int n = 0; n < used; ++n) leaves += nodes[n].isLeafNode() ? 1 : 0;
    if (leaves < kLeavesForGrid) return;

    std::vector<uint32_t> count(kCells * kCells + 1, 0);
    auto forCells = [&](const btQuantizedBvhNode& node, auto&& visit) {
        // A leaf is listed in each cell its box reaches into: quantized x from 1500 to 3000 gives
        // cells 1 to 2. Height plays no part here and is left to the full box test of the queries.
        for (int z = node.m_quantizedAabbMin[2] >> kCellShift; z <= (node.m_quantizedAabbMax[2] >> kCellShift); ++z)
            for (int x = node.m_quantizedAabbMin[0] >> kCellShift; x <= (node.m_quantizedAabbMax[0] >> kCellShift); ++x)
                visit(z * kCells + x);
    };
    for (int n = 0; n < used; ++n)
        if (nodes[n].isLeafNode()) forCells(nodes[n], [&](int cell) { ++count[cell + 1]; });
    // Counts were stored one place up, so the running sum turns them into start offsets. Cells
    // holding 2, 0 and 3 leaves give 0, 2, 2, 5: the first owns entries 0 and 1, the second none,
    // the third 2 to 4.
    for (int c = 0; c < kCells * kCells; ++c) count[c + 1] += count[c];
    constexpr uint32_t kMost = 0xffff;
    // Must come before the copies below, which narrow to sixteen bits. The entries can outnumber
    // the leaves, as a leaf over 3 by 2 cells takes six.
    if (static_cast<uint32_t>(used) > kMost || count.back() > kMost) return;
    cellStart_.assign(count.begin(), count.end());
    cellLeaves_.resize(cellStart_.back());
    // The offsets are already copied, so count now serves as each cell's write position. Going
    // through the nodes upwards keeps every cell's list ascending.
    for (int n = 0; n < used; ++n)
        if (nodes[n].isLeafNode())
            forCells(nodes[n], [&](int cell) { cellLeaves_[count[cell]++] = static_cast<uint16_t>(n); });
    // Zero means not looked at yet: pickLeaves() never compares against a query number of zero.
    seen_.assign(static_cast<size_t>(used), 0);
}

// Gathers from the cells under the query box, using the stamps in seen_ to take each leaf once.
// These scratch members change even though the method is const, so queries on one shape must not
// overlap across threads.
bool MeshShape::pickLeaves(const unsigned short* qmin, const unsigned short* qmax) const {
    if (cellStart_.empty() || busy_) return false;
    if (++query_ == 0) {  // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), uint16_t{0});
        query_ = 1;
    }
    picked_.clear();
    const auto& nodes = tree_->getQuantizedNodeArray();
    for (int z = qmin[2] >> kCellShift; z <= (qmax[2] >> kCellShift); ++z)
        for (int x = qmin[0] >> kCellShift; x <= (qmax[0] >> kCellShift); ++x) {
            const int cell = z * kCells + x;
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const uint16_t n = cellLeaves_[i];
                if (seen_[n] == query_) continue;
                // Stamped before the box test, so a leaf that fails it is not tested again from
                // the next cell.
                seen_[n] = query_;
                const btQuantizedBvhNode& node = nodes[static_cast<int>(n)];
                if (!testQuantizedAabbAgainstQuantizedAabb(qmin, qmax, node.m_quantizedAabbMin, node.m_quantizedAabbMax))
                    continue;
                picked_.push_back(n);
            }
        }
    // Leaves arrive cell by cell: lists of 5, 9 and then 3, 9 pick 5, 9, 3. Sorting restores the
    // tree's node order, in which the callback expects its triangles.
    std::sort(picked_.begin(), picked_.end());
    return true;
}

// One part's arrays, locked once for all the leaves a query reports from it.
struct MeshShape::PartArrays {
    const btStridingMeshInterface* mesh;
    int part = -1;
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertices = 0, vertexStride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;

    explicit PartArrays(const btStridingMeshInterface* m) : mesh(m) {}
    // A copy would unlock the same part a second time.
    PartArrays(const PartArrays&) = delete;
    PartArrays& operator=(const PartArrays&) = delete;
    ~PartArrays() { release(); }
    void use(int wanted) {
        // Neighbouring leaves often share a part, so the lock is kept until another part is wanted
        // or the object goes.
        if (wanted == part) return;
        release();
        mesh->getLockedReadOnlyVertexIndexBase(&vertexBase, vertices, vertexType, vertexStride, &indexBase,
                                               indexStride, faces, indexType, wanted);
        part = wanted;
    }
    void release() {
        if (part >= 0) mesh->unLockReadOnlyVertexBase(part);
        part = -1;
    }
};

// What Bullet's tree walk does at a leaf it reports: the triangle's corners, scaled, to the callback.
void MeshShape::processLeaf(btTriangleCallback* callback, PartArrays& arrays, int part, int triangle) const {
    arrays.use(part);
    const unsigned char* face = arrays.indexBase + triangle * arrays.indexStride;
    // The mesh's arrays hold unscaled vertices, while the tree and the callback work in scaled
    // mesh space.
    const btVector3& scaling = m_meshInterface->getScaling();
    btVector3 corners[3];
    for (int j = 2; j >= 0; --j) {
        const int index = arrays.indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(face)[j]
                          : arrays.indexType == PHY_INTEGER
                              ? static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j])
                              : face[j];
        if (arrays.vertexType == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(arrays.vertexBase + index * arrays.vertexStride);
            corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(arrays.vertexBase + index * arrays.vertexStride);
            corners[j] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                                   btScalar(v[2]) * scaling.getZ());
        }
    }
    callback->processTriangle(corners, part, triangle);
}

void MeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) const {
    unsigned short qmin[3], qmax[3];
    if (tree_) {
        // The lower corner is rounded down and the upper one up, so quantizing does not shrink the
        // box and lose a leaf at its border.
        tree_->quantizeWithClamp(qmin, aabbMin, 0);
        tree_->quantizeWithClamp(qmax, aabbMax, 1);
    }
    // A nested query ends up here too, as pickLeaves() refuses while busy_ is set. It returns
    // without touching the flag, which still belongs to the outer query.
    if (!tree_ || !pickLeaves(qmin, qmax)) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    const auto& nodes = tree_->getQuantizedNodeArray();
    busy_ = true;  // a callback that asked this mesh again would clear picked_ under us: it walks the tree
    {
        PartArrays arrays(m_meshInterface);
        for (const uint32_t n : picked_) {
            const btQuantizedBvhNode& node = nodes[static_cast<int>(n)];
            processLeaf(callback, arrays, node.getPartId(), node.getTriangleIndex());
        }
    }
    busy_ = false;
}

bool MeshShape::meetsAnyLeaf(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // True is the cautious answer: the caller then runs the real query instead of skipping it.
    if (!tree_ || cellStart_.empty() || busy_) return true;
    unsigned short qmin[3], qmax[3];
    tree_->quantizeWithClamp(qmin, aabbMin, 0);
    tree_->quantizeWithClamp(qmax, aabbMax, 1);
    const auto& nodes = tree_->getQuantizedNodeArray();
    for (int z = qmin[2] >> kCellShift; z <= (qmax[2] >> kCellShift); ++z)
        for (int x = qmin[0] >> kCellShift; x <= (qmax[0] >> kCellShift); ++x) {
            const int cell = z * kCells + x;
            // Leaves picked_ and seen_ alone. A leaf listed in several cells may be tested more
            // than once, which cannot change a yes or no answer.
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const btQuantizedBvhNode& node = nodes[static_cast<int>(cellLeaves_[i])];
                if (testQuantizedAabbAgainstQuantizedAabb(qmin, qmax, node.m_quantizedAabbMin, node.m_quantizedAabbMax))
                    return true;
            }
        }
    return false;
}

bool MeshShape::raycast(btTriangleCallback* callback, const btVector3& raySource, const btVector3& rayTarget) const {
    if (!tree_ || cellStart_.empty() || busy_) return false;
    btVector3 inverse = rayTarget - raySource;
    inverse.safeNormalize();
    // Taken while inverse still holds the unit direction; the next line overwrites it with
    // reciprocals. A ray from the origin to (0, 0, -10) has length 10 here, then an inverse of
    // (large, large, -1) and signs 0, 0, 1.
    const btScalar lambdaMax = inverse.dot(rayTarget - raySource);
    for (int i = 0; i < 3; ++i) inverse[i] = inverse[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / inverse[i];
    const unsigned int sign[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    btVector3 lo = raySource, hi = raySource;
    lo.setMin(rayTarget);
    hi.setMax(rayTarget);
    unsigned short qmin[3], qmax[3];
    tree_->quantizeWithClamp(qmin, lo, 0);
    tree_->quantizeWithClamp(qmax, hi, 1);
    if (!pickLeaves(qmin, qmax)) return false;
    const auto& nodes = tree_->getQuantizedNodeArray();
    busy_ = true;
    {
        PartArrays arrays(m_meshInterface);
        for (const uint32_t n : picked_) {
            const btQuantizedBvhNode& node = nodes[static_cast<int>(n)];
            // The quantized test only compared the ray's bounding box, which for a slanting ray
            // covers much it never passes; this tests the ray itself against the leaf's box.
            const btVector3 bounds[2] = {tree_->unQuantize(node.m_quantizedAabbMin),
                                         tree_->unQuantize(node.m_quantizedAabbMax)};
            btScalar enter = 1;
            if (btRayAabb2(raySource, inverse, sign, bounds, enter, 0, lambdaMax))
                processLeaf(callback, arrays, node.getPartId(), node.getTriangleIndex());
        }
    }
    busy_ = false;
    // True says the grid answered, even if no triangle was reported.
    return true;
}

void MeshShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const {
    static_assert(sizeof(btScalar) == sizeof(uint32_t));
    uint32_t pose[12];
    poseNumbers(transform, pose);
    const btScalar margin = getMargin();
    // The margin is part of the bounds but not of the stored pose, and setMargin() is not
    // overridden here, so a change is noticed only by comparing it on each call.
    if (std::memcmp(&margin, &keptMargin_, sizeof margin) != 0) {
        kept_[0].valid = kept_[1].valid = false;
        keptMargin_ = margin;
    }
    for (int i = 0; i < 2; ++i) {
        const Bounds& b = kept_[i];
        // Comparing bits is strict: 0 and -0 count as different poses, which costs a fresh
        // computation but never gives wrong bounds.
        if (b.valid && std::memcmp(b.pose, pose, sizeof pose) == 0) {
            lastUsed_ = i;
            aabbMin = b.min;
            aabbMax = b.max;
            return;
        }
    }
    // Overwrites the slot that did not hit last, so a pose that keeps being found is not pushed
    // out by a new one.
    Bounds& b = kept_[1 - lastUsed_];
    btBvhTriangleMeshShape::getAabb(transform, b.min, b.max);
    std::memcpy(b.pose, pose, sizeof pose);
    b.valid = true;
    aabbMin = b.min;
    aabbMax = b.max;
}

void MeshShape::setLocalScaling(const btVector3& scaling) {
    // The scale is not compared in getAabb(), so bounds kept from the old one would still match
    // their pose.
    kept_[0].valid = kept_[1].valid = false;
    btBvhTriangleMeshShape::setLocalScaling(scaling);
    // A new scale rebuilds the tree in Bullet's shape.
    buildGrid();
}

}  // namespace engine::physics_detail
