// Colliders follow the scene between steps: the body each rides on and the pose of a static one
// are reworked only when something above them changed, so every kind of change is tried here.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::PhysicsFixture;

class ColliderSyncTest : public PhysicsFixture {
protected:
    // A box collider two levels below a root: root -> holder -> "Box" (1 m cube at the holder's origin).
    void build() {
        root = &engine().createObject("Root");
        holder = &engine().createObject("Holder", root);
        boxObject = &engine().createObject("Box", holder);
        box = &boxObject->addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        carrier = &engine().createObject("Carrier");
        carrier->transform().setPosition({0.0f, 0.0f, 20.0f});
        carrierBody = &carrier->addComponent<engine::RigidBody>();
        carrierBody->setKinematic(true);
        physics().syncTransforms();
    }

    // Where a ray down the x = const line at the given x meets the box, if it does (metres along +z).
    float hitZ(float x) {
        const auto hit = engine::Physics::raycast({x, 0.0f, -50.0f}, {0, 0, 1}, 200.0f);
        return hit && hit.collider == box ? hit.point.z : -1.0f;
    }

    engine::SceneObject *root = nullptr, *holder = nullptr, *boxObject = nullptr, *carrier = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::RigidBody* carrierBody = nullptr;
};

TEST_F(ColliderSyncTest, EveryChangeAboveAColliderReachesTheWorld) {
    build();
    struct Case {
        std::string what;
        std::function<void()> change;
        float x;                           // where the box should now be across the ray lines
        float z;                           // its front face along them
        const engine::RigidBody* rides;    // the body it should ride on
    };
    engine::RigidBody* added = nullptr;
    const Case cases[] = {
        {"still", [] {}, 0.0f, -0.5f, nullptr},
        {"the root moves", [&] { root->transform().setLocalPosition({3.0f, 0.0f, 0.0f}); }, 3.0f, -0.5f, nullptr},
        {"the holder moves", [&] { holder->transform().setLocalPosition({0.0f, 0.0f, 4.0f}); }, 3.0f, 3.5f, nullptr},
        {"the root is scaled", [&] { root->transform().setLocalScale({2.0f, 2.0f, 2.0f}); }, 3.0f, 7.0f, nullptr},
        {"the root turns", [&] { root->transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))); },
         3.0f, -9.0f, nullptr},
        {"back to the start",
         [&] {
             root->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
             root->transform().setLocalScale(glm::vec3(1.0f));
             root->transform().setLocalPosition(glm::vec3(0.0f));
             holder->transform().setLocalPosition(glm::vec3(0.0f));
         },
         0.0f, -0.5f, nullptr},
        {"moved under a body", [&] { boxObject->setParent(carrier, false); }, 0.0f, 19.5f, carrierBody},
        {"moved back under the holder", [&] { boxObject->setParent(holder, false); }, 0.0f, -0.5f, nullptr},
        {"a body is added above it", [&] { added = &holder->addComponent<engine::RigidBody>(); added->setKinematic(true); },
         0.0f, -0.5f, nullptr /* checked below: the new body */},
        {"that body is destroyed", [&] { added->destroy(); }, 0.0f, -0.5f, nullptr},
        {"the holder is moved under the body", [&] { holder->setParent(carrier, false); }, 0.0f, 19.5f, carrierBody},
    };
    for (const Case& c : cases) {
        c.change();
        physics().syncTransforms();
        const engine::RigidBody* want = c.what == "a body is added above it" ? added : c.rides;
        EXPECT_EQ(box->attachedRigidBody(), want) << c.what;
        EXPECT_NEAR(hitZ(c.x), c.z, 0.02f) << c.what;  // a box meets rays within its margin
        EXPECT_LT(hitZ(c.x + 5.0f), 0.0f) << c.what << ": the box is not left where it was";
    }
}

}  // namespace
