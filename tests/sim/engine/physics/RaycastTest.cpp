// Ray casts: layer masks, triggers, back faces, compound bodies, any-hit queries and bad rays.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::PhysicsFixture;

// Casts rays against small hand-built scenes and compares the results with distances worked out by
// hand. Three slabs on three test layers serve the mask, ordering and bad-ray tests, and a
// two-triangle floor serves the mesh tests; the other cases build their own boxes. Queries go
// either through the static engine::Physics calls or through the fixture's own world, and both
// must see the same colliders. A transform changed after its collider was added is followed by
// syncTransforms() before the next cast.
class RaycastTest : public PhysicsFixture {
protected:
    static constexpr int kWall = 20, kGround = 21, kRoof = 22;

    RaycastTest() {
        engine::Layers::define(kWall, "TestWall");
        engine::Layers::define(kGround, "TestGround");
        engine::Layers::define(kRoof, "TestRoof");
    }

    // Thin static slabs across the ray along +z at z = 2, 4 and 6, one per layer.
    void slabs() {
        // Slab centres are 2 m apart and each slab is 0.2 m thick, so the front faces lie at z =
        // 1.9, 3.9 and 5.9. The mask test relies on these numbers.
        int z = 2;
        for (int layer : {kWall, kGround, kRoof}) {
            auto& o = engine().createObject("Slab" + std::to_string(layer));
            o.setLayer(layer);
            // The tag carries the layer number, for example "Tag20" for kWall, so a test can tell
            // whether a hit's tag and its object belong to the same slab.
            o.setTag("Tag" + std::to_string(layer));
            o.transform().setPosition({0.0f, 0.0f, static_cast<float>(z)});
            o.addComponent<engine::BoxCollider>(glm::vec3(4.0f, 4.0f, 0.2f));
            z += 2;
        }
    }

    // A 10 m square of two triangles in y = 0, front facing up.
    engine::SceneObject& floorMesh() {
        auto mesh = std::make_shared<engine::TriangleMesh>();
        // The corner order decides which side is the front. For corners 0, 1, 2 the edges are
        // (0,0,10) and (10,0,10), whose cross product is (0,100,0), pointing up. Reversing the
        // order would turn the floor's front downwards and swap the results of the mesh test.
        mesh->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        auto& o = engine().createObject("Floor");
        o.setLayer(kGround);
        o.addComponent<engine::MeshCollider>(mesh);
        return o;
    }
};

// For a case that expects a miss the distance is a filler, as the loop skips it.
struct MaskCase {
    uint32_t mask;
    bool hit;
    float distance;  // metres to the first slab in the mask (front face)
};

TEST_F(RaycastTest, LayerMaskPicksTheFirstColliderOnItsLayers) {
    slabs();
    // With wall and roof in the mask the nearer wall wins at 2 - 0.1 = 1.9, while the ground slab
    // between them is ignored. Layer 0 is a valid bit that no slab uses, and a mask of 0 selects
    // no layer, so both must miss.
    const MaskCase cases[] = {
        {engine::Layers::bit(kWall) | engine::Layers::bit(kRoof), true, 1.9f},
        {engine::Layers::bit(kGround), true, 3.9f},
        {engine::Layers::bit(kRoof), true, 5.9f},
        {engine::Layers::bit(0), false, 0.0f},
        {0u, false, 0.0f},
    };
    for (const auto& c : cases) {
        const auto hit = engine::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
        EXPECT_EQ(hit.hit, c.hit) << "mask " << c.mask;
        // A miss has no point, normal or object worth checking, and the object pointer is
        // dereferenced further down.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray starts at the origin and runs along +z with unit length, so the hit point's z
        // equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        ASSERT_NE(hit.object(), nullptr);
        EXPECT_EQ(hit.tag(), "Tag" + std::to_string(hit.object()->layer()));
        // The slabs have colliders without a rigid body, so the hit must report none.
        EXPECT_EQ(hit.rigidBody(), nullptr);
    }
    // The nearest front face is at 1.9 m, so a ray of 1.5 m ends before it although the mask
    // admits all layers.
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 0, 1}, 1.5f, engine::Layers::kAll)) << "beyond max distance";
}

TEST_F(RaycastTest, RaycastAllReturnsEveryColliderNearestFirst) {
    slabs();
    // The direction has length 2, so the query must also accept a direction that is not
    // normalised.
    const auto hits = physics().raycastAll({0, 0, 0}, {0, 0, 2}, 100.0f, engine::Layers::kAll);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object()->layer(), kWall);
    EXPECT_EQ(hits[1].object()->layer(), kGround);
    EXPECT_EQ(hits[2].object()->layer(), kRoof);
}

TEST_F(RaycastTest, MeshIsHitFromTheFrontOnly) {
    floorMesh();
    const uint32_t mask = engine::Layers::bit(kGround);
    const auto down = engine::Physics::raycast({1, 3, 1}, {0, -1, 0}, 10.0f, mask);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-5f);
    // The point x = z = 1 lies on the diagonal shared by both triangles, so either index is a
    // valid answer and the check accepts 0 as well as 1.
    EXPECT_GE(down.triangleIndex, 0);
    // This ray goes up through the same spot from below, along the face normal instead of against
    // it.
    EXPECT_FALSE(engine::Physics::raycast({1, -3, 1}, {0, 1, 0}, 10.0f, mask)) << "back face";
}

TEST_F(RaycastTest, RayStartingInsideABoxDoesNotHitIt) {
    auto& o = engine().createObject("Box");
    o.addComponent<engine::BoxCollider>(glm::vec3(2.0f));
    // The box spans -1 to 1 on each axis and the ray starts at its centre, so it leaves through a
    // face without entering one. From x = -3 the same direction enters at x = -1, after 2 m.
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {1, 0, 0}, 10.0f, engine::Layers::kAll));
    EXPECT_TRUE(engine::Physics::raycast({-3, 0, 0}, {1, 0, 0}, 10.0f, engine::Layers::kAll));
    // The any-hit query must follow the same rule as the nearest-hit query, or the two would
    // disagree about a ray that starts inside a collider.
    EXPECT_FALSE(engine::Physics::raycastHitsAny({0, 0, 0}, {1, 0, 0}, 10.0f, engine::Layers::kAll));
    EXPECT_TRUE(engine::Physics::raycastHitsAny({-3, 0, 0}, {1, 0, 0}, 10.0f, engine::Layers::kAll));
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAsked) {
    auto& o = engine().createObject("Sensor");
    o.addComponent<engine::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
    // The sensor's near face is at x = -1, 4 m from the start and well within the 10 m length, so
    // a miss can come from the trigger rule alone.
    const glm::vec3 from(-5, 0, 0), dir(1, 0, 0);
    EXPECT_FALSE(physics().raycast(from, dir, 10.0f, engine::Layers::kAll, engine::TriggerQuery::Ignore));
    EXPECT_TRUE(physics().raycast(from, dir, 10.0f, engine::Layers::kAll, engine::TriggerQuery::Collide));
    EXPECT_FALSE(physics().raycastHitsAny(from, dir, 10.0f, engine::Layers::kAll, engine::TriggerQuery::Ignore));
    EXPECT_TRUE(physics().raycastHitsAny(from, dir, 10.0f, engine::Layers::kAll, engine::TriggerQuery::Collide));
    EXPECT_TRUE(physics().raycast(from, dir, 10.0f, engine::Layers::kAll));  // the default hits triggers
    // Casts that pass no TriggerQuery follow this world setting, so the call that hit just above
    // must now miss.
    physics().setQueriesHitTriggers(false);
    EXPECT_FALSE(physics().raycast(from, dir, 10.0f, engine::Layers::kAll));
}

TEST_F(RaycastTest, ChildColliderOfABodyReportsItselfItsObjectAndTheBody) {
    auto& car = engine().createObject("Car");
    car.setLayer(kWall);
    // The body sits on the parent, which has no collider of its own; both shapes come from the
    // children and belong to this body.
    auto& body = car.addComponent<engine::RigidBody>();
    body.setUseGravity(false);
    auto& front = engine().createObject("Front", &car);
    front.setLayer(kWall);
    front.transform().setLocalPosition({0, 0, 2});
    auto& frontBox = front.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto& rear = engine().createObject("Rear", &car);
    rear.setLayer(kRoof);
    rear.transform().setLocalPosition({0, 0, -2});
    rear.addComponent<engine::BoxCollider>(glm::vec3(1.0f));

    // The front box is 1 m high and centred on y = 0, so its top is at 0.5 and the ray from y = 5
    // travels 4.5 m.
    const auto hit = engine::Physics::raycast({0, 5, 2}, {0, -1, 0}, 10.0f, engine::Layers::bit(kWall));
    ASSERT_TRUE(hit);
    // The three answers differ here: the collider and the object are the child's, while the body
    // is the parent's.
    EXPECT_EQ(hit.collider, &frontBox);
    EXPECT_EQ(hit.object(), &front);
    EXPECT_EQ(hit.rigidBody(), &body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The rear part is on a layer outside the mask even though the body's object is not.
    EXPECT_FALSE(engine::Physics::raycast({0, 5, -2}, {0, -1, 0}, 10.0f, engine::Layers::bit(kWall)));
}

TEST_F(RaycastTest, ColliderFollowsItsBodyAndItsTransform) {
    auto& body = box("Crate", {0, 0, 10});
    body.setUseGravity(false);
    EXPECT_TRUE(engine::Physics::raycast({0, 5, 10}, {0, -1, 0}, 10.0f));
    // No step or sync follows the teleport, so the very next cast must already miss the old place
    // and hit the new one.
    body.teleport({20, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(engine::Physics::raycast({0, 5, 10}, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(engine::Physics::raycast({20, 5, 0}, {0, -1, 0}, 10.0f));

    auto& wall = engine().createObject("Wall");
    wall.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // The transform changes after the collider was added, so syncTransforms() has to carry the new
    // position over before the cast.
    wall.transform().setPosition({0, 0, -10});
    physics().syncTransforms();
    EXPECT_TRUE(engine::Physics::raycast({0, 5, -10}, {0, -1, 0}, 10.0f));
}

// A mask that matches only a few colliders is cast against them one by one, one that matches
// many walks the broadphase: the same rays must see the same things either way, and a collider
// that joins or moves between casts must be seen by the next one.
TEST_F(RaycastTest, FewOrManyCollidersOnTheMaskGiveTheSameHits) {
    floorMesh();
    auto& post = engine().createObject("Post");
    post.setLayer(kGround);
    // The post is 2 m high and centred at y = 1, so it stands on the floor and its top is at y =
    // 2.
    post.transform().setPosition({3, 1, 0});
    post.addComponent<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 1.0f));
    auto& crate = box("Crate", {-3, 4, 0});
    crate.object().setLayer(kGround);
    // Without gravity the crate has no reason to leave y = 4, which keeps both rounds of casts
    // comparable.
    crate.setUseGravity(false);
    physics().syncTransforms();

    struct Ray {
        glm::vec3 from, direction;
        float length;
    };
    // The order matters, since the checks below use the index. Ray 3 meets the post's side at x =
    // 2.5, after 10.5 m; ray 4 ends at y = 1, above the floor; ray 5 starts outside the floor's 5
    // m half width.
    const Ray rays[] = {
        {{1, 3, 1}, {0, -1, 0}, 10.0f},     // the floor
        {{3, 5, 0}, {0, -1, 0}, 10.0f},     // the post's top, above the floor
        {{-3, 9, 0}, {0, -1, 0}, 10.0f},    // the crate (a body), above the floor
        {{-8, 1, 0}, {1, 0, 0}, 20.0f},     // along the floor, into the post
        {{1, 3, 1}, {0, -1, 0}, 2.0f},      // short of the floor
        {{7, 3, 7}, {0, -1, 0}, 10.0f},     // beside the floor
        {{4.9f, 1, 4.9f}, {0, -1, 0}, 5.0f},  // the floor's far corner
    };
    const uint32_t mask = engine::Layers::bit(kGround);
    // Runs all three kinds of query for each ray. Entry 0 of a row is the single nearest result,
    // present even on a miss, and the raycastAll hits follow it, so a row is never empty and
    // front() is valid.
    auto castAll = [&] {
        std::vector<std::vector<engine::RaycastHit>> seen;
        for (const Ray& r : rays) {
            auto all = physics().raycastAll(r.from, r.direction, r.length, mask);
            all.insert(all.begin(), physics().raycast(r.from, r.direction, r.length, mask));
            EXPECT_EQ(physics().raycastHitsAny(r.from, r.direction, r.length, mask), all.front().hit)
                << "from " << r.from.x << " " << r.from.y << " " << r.from.z;
            seen.push_back(std::move(all));
        }
        return seen;
    };
    // Three colliders are on the mask at this point: floor, post and crate.
    const auto few = castAll();
    EXPECT_TRUE(few[0][0]);
    EXPECT_EQ(few[1][0].object(), &post);
    EXPECT_EQ(few[2][0].rigidBody(), &crate);
    EXPECT_EQ(few[3][0].object(), &post);
    EXPECT_FALSE(few[4][0]);
    EXPECT_FALSE(few[5][0]);
    EXPECT_TRUE(few[6][0]);

    // Far-away clutter on the same layer: now the broadphase answers.
    for (int i = 0; i < 40; ++i) {
        auto& o = engine().createObject("Clutter" + std::to_string(i));
        o.setLayer(kGround);
        // The clutter stands at x = 100 to 217 and z = 100, while the rays stay within x = -8 to
        // 12 and z = 0 to 7. It raises the collider count without changing an expected hit.
        o.transform().setPosition({100.0f + 3.0f * static_cast<float>(i), 0, 100});
        o.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    }
    physics().syncTransforms();
    const auto many = castAll();
    ASSERT_EQ(many.size(), few.size());
    for (size_t i = 0; i < few.size(); ++i) {
        // Fatal on a mismatch, because the loop below indexes both rows by the size of the first.
        ASSERT_EQ(many[i].size(), few[i].size()) << "ray " << i;
        for (size_t j = 0; j < few[i].size(); ++j) {
            EXPECT_EQ(many[i][j].collider, few[i][j].collider) << "ray " << i << " hit " << j;
            // Compared exactly and not within a tolerance: both ways of searching must end in the
            // same result for a collider.
            EXPECT_EQ(many[i][j].distance, few[i][j].distance) << "ray " << i << " hit " << j;
            EXPECT_EQ(many[i][j].normal, few[i][j].normal) << "ray " << i << " hit " << j;
        }
    }

    // Few again on another layer: a collider that joins, then moves, is seen by the next cast.
    const uint32_t roofs = engine::Layers::bit(kRoof);
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 1, 0}, 10.0f, roofs));
    auto& roof = engine().createObject("Roof");
    roof.setLayer(kRoof);
    roof.transform().setPosition({0, 6, 0});
    roof.addComponent<engine::BoxCollider>(glm::vec3(4.0f, 0.2f, 4.0f));
    // Cast straight after the collider was added, with no sync in between, so joining the world
    // must be enough to be seen.
    EXPECT_TRUE(engine::Physics::raycast({0, 0, 0}, {0, 1, 0}, 10.0f, roofs));
    roof.transform().setPosition({20, 6, 0});
    physics().syncTransforms();
    // Both places are tested, as a stale entry would still hit at x = 0 and a lost one would miss
    // at x = 20.
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 1, 0}, 10.0f, roofs));
    EXPECT_TRUE(engine::Physics::raycast({20, 0, 0}, {0, 1, 0}, 10.0f, roofs));
}

TEST_F(RaycastTest, BadRaysMiss) {
    // The slabs stand in the ray's way, so each miss below is due to the bad ray and not to an
    // empty scene. The last cast proves it: an infinite length is valid and hits.
    slabs();
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 0, 0}, 10.0f, engine::Layers::kAll));
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 0, NAN}, 10.0f, engine::Layers::kAll));
    EXPECT_FALSE(engine::Physics::raycast({NAN, 0, 0}, {0, 0, 1}, 10.0f, engine::Layers::kAll));
    EXPECT_FALSE(engine::Physics::raycast({0, 0, 0}, {0, 0, 1}, -1.0f, engine::Layers::kAll));
    EXPECT_TRUE(engine::Physics::raycast({0, 0, 0}, {0, 0, 1}, engine::Physics::kInfinity, engine::Layers::kAll));
}

}  // namespace
