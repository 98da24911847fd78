// The track mesh shape answers box and ray queries from a grid over its tree's leaves. Contacts
// are made in the order the triangles come, so a single triangle more, less or out of place would
// change every race: it must report exactly what Bullet's own tree walk reports.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/detail/MeshShape.h"

namespace engine::physics_detail {
namespace {

struct Reported {
    int part, index;
    btVector3 corners[3];
};

struct Recorder : btTriangleCallback {
    std::vector<Reported> seen;
    void processTriangle(btVector3* triangle, int part, int index) override {
        seen.push_back({part, index, {triangle[0], triangle[1], triangle[2]}});
    }
};

bool sameBits(const btVector3& a, const btVector3& b) {
    for (int k = 0; k < 4; ++k)
        if (std::memcmp(&a.m_floats[k], &b.m_floats[k], sizeof(btScalar)) != 0) return false;
    return true;
}

// Rolling ground of 48 x 48 quads over 480 m with a steep bank and a wall row across it: large and
// small triangles, flat and upright ones, as on a track.
class MeshShapeTest : public ::testing::Test {
protected:
    MeshShapeTest() {
        const int n = 48;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) {
                const float fx = x * 10.0f - 240.0f, fz = z * 10.0f - 240.0f;
                const float bank = x > 30 ? (x - 30) * 4.0f : 0.0f;
                vertices.emplace_back(fx, 6.0f * std::sin(fx * 0.05f) * std::cos(fz * 0.03f) + bank, fz);
            }
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        for (int i = 0; i < 40; ++i) {  // the wall row: upright 2 m panels along z = 30
            const int base = static_cast<int>(vertices.size());
            const float x0 = -200.0f + i * 2.0f;
            vertices.emplace_back(x0, 0.0f, 30.0f);
            vertices.emplace_back(x0 + 2.0f, 0.0f, 30.0f);
            vertices.emplace_back(x0, 3.0f, 30.0f);
            vertices.emplace_back(x0 + 2.0f, 3.0f, 30.0f);
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             static_cast<int>(3 * sizeof(int)),
                                                             static_cast<int>(vertices.size()), &vertices[0][0],
                                                             static_cast<int>(sizeof(btVector3)));
        shape = std::make_unique<MeshShape>(array.get());
    }

    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<MeshShape> shape;
};

TEST_F(MeshShapeTest, BoxQueriesReportWhatTheTreeWalkReportsInItsOrder) {
    ASSERT_TRUE(shape->hasGrid());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-300.0f, 300.0f), height(-20.0f, 80.0f), size(0.0f, 12.0f);
    std::vector<std::pair<btVector3, btVector3>> boxes = {
        {{-1000, -1000, -1000}, {1000, 1000, 1000}},  // all of it
        {{-500, -500, -500}, {-400, -400, -400}},      // wholly outside: clamped onto a corner
        {{-0.1f, -50, -0.1f}, {0.1f, 50, 0.1f}},      // a thin column through a corner of four quads
        {{-199, 0.5f, 29.9f}, {-150, 1.0f, 30.1f}},    // along the wall row
        {{230, -10, 230}, {250, 200, 250}},            // over the far edge
    };
    for (int i = 0; i < 3000; ++i) {
        const btVector3 lo(across(random), height(random), across(random));
        boxes.emplace_back(lo, lo + btVector3(size(random), size(random) * 0.5f, size(random)));
    }
    size_t reported = 0;
    for (const auto& [lo, hi] : boxes) {
        Recorder grid, walk;
        shape->processAllTriangles(&grid, lo, hi);
        shape->btBvhTriangleMeshShape::processAllTriangles(&walk, lo, hi);
        ASSERT_EQ(grid.seen.size(), walk.seen.size()) << "box from " << lo.x() << " " << lo.y() << " " << lo.z();
        EXPECT_EQ(shape->meetsAnyLeaf(lo, hi), !walk.seen.empty()) << "box from " << lo.x() << " " << lo.y();
        for (size_t k = 0; k < walk.seen.size(); ++k) {
            EXPECT_EQ(grid.seen[k].part, walk.seen[k].part);
            ASSERT_EQ(grid.seen[k].index, walk.seen[k].index) << "triangle " << k << " of the box from " << lo.x();
            for (int j = 0; j < 3; ++j) EXPECT_TRUE(sameBits(grid.seen[k].corners[j], walk.seen[k].corners[j]));
        }
        reported += walk.seen.size();
    }
    EXPECT_GT(reported, 3000u) << "the boxes should meet the mesh often";
}

// Every hit a ray reports along the way (not only the nearest), in the order reported.
struct HitRecorder : btTriangleRaycastCallback {
    struct Hit {
        int part, index;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    HitRecorder(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
        hits.push_back({part, index, fraction, normal});
        return m_hitFraction;
    }
};

TEST_F(MeshShapeTest, RaysThroughTheGridHitWhatBulletsWalkHits) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-300.0f, 300.0f), height(-10.0f, 40.0f), reach(-15.0f, 15.0f);
    size_t hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 from(across(random), height(random), across(random));
        btVector3 to = i % 3 == 0 ? from - btVector3(0, reach(random) + 20.0f, 0)  // a probe straight down
                                  : from + btVector3(reach(random), reach(random), reach(random));
        if (i % 100 == 0) to = from;  // no length at all
        HitRecorder grid(from, to), walk(from, to);
        ASSERT_TRUE(shape->raycast(&grid, from, to));
        shape->performRaycast(&walk, from, to);
        ASSERT_EQ(grid.hits.size(), walk.hits.size()) << "ray from " << from.x() << " " << from.y() << " " << from.z();
        for (size_t k = 0; k < walk.hits.size(); ++k) {
            EXPECT_EQ(grid.hits[k].part, walk.hits[k].part);
            EXPECT_EQ(grid.hits[k].index, walk.hits[k].index) << "hit " << k << " of the ray from " << from.x();
            EXPECT_EQ(std::memcmp(&grid.hits[k].fraction, &walk.hits[k].fraction, sizeof(btScalar)), 0);
            EXPECT_TRUE(sameBits(grid.hits[k].normal, walk.hits[k].normal));
        }
        hits += walk.hits.size();
    }
    EXPECT_GT(hits, 150u) << "the rays should hit the ground and the walls often";
}

}  // namespace
}  // namespace engine::physics_detail
