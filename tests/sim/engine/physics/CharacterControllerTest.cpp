// The character controller's sweep and slide: ground, walls, its velocity, hit reports and triggers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CharacterController.h"
#include "support/PhysicsFixture.h"

namespace {

// Sits on the same object as the controller and records the collider of each reported hit in
// order, repeats included, so back() is the latest one. The pointers are not owned.
class HitLog : public engine::Component, public engine::ControllerColliderHitReceiver {
public:
    std::vector<engine::Collider*> others;
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override { others.push_back(hit.collider); }
};

// Every test starts with the mover 3 m above the floor and one step already run. The wall is 1 m
// thick around x = 3, so its near face is at x = 2.5, and it is long enough in z that no slide
// here runs past its end.
class CharacterControllerTest : public testsupport::PhysicsFixture {
protected:
    CharacterControllerTest() {
        floor = &ground().getComponent<engine::BoxCollider>()->object();
        auto& wall = engine().createObject("Wall");
        wall.transform().setPosition({3.0f, 1.0f, 0.0f});
        wallCollider = &wall.addComponent<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 20.0f));
        auto& mover = engine().createObject("Mover");
        mover.transform().setPosition({0.0f, 3.0f, 0.0f});
        controller = &mover.addComponent<engine::CharacterController>();
        hits = &mover.addComponent<HitLog>();
        steps(1);
    }

    engine::SceneObject* floor = nullptr;
    engine::Collider* wallCollider = nullptr;
    engine::CharacterController* controller = nullptr;
    HitLog* hits = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndStandsThere) {
    // Far more than the drop needs: the sweep has to stop at the floor within this single call,
    // with no physics step in between.
    controller->Move({0.0f, -10.0f, 0.0f});
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(controller->transform().position().y, 1.0f, 0.05f) << "the capsule's foot on the floor";
    ASSERT_FALSE(hits->others.empty());
    EXPECT_EQ(&hits->others.back()->object(), floor);
    // Grounding reflects the latest move, so a lift clears it straight away.
    controller->Move({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(controller->isGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWallInsteadOfEnteringIt) {
    controller->Move({0.0f, -10.0f, 0.0f});
    // Drops the landing hits, leaving only those of the slide.
    hits->others.clear();
    // The slight downward part keeps the controller pressed to the floor while it slides.
    controller->Move({4.0f, -0.01f, 4.0f});
    const glm::vec3 p = controller->transform().position();
    // The face at 2.5 less a radius of 0.5 puts the centre at about x = 2; the lower bound below
    // rules out stopping well short of the wall.
    EXPECT_LT(p.x, 2.5f - 0.5f + 0.05f) << "stopped by the wall's face";
    EXPECT_GT(p.x, 1.8f);
    EXPECT_NEAR(p.z, 4.0f, 0.05f) << "the move along the wall goes on";
    EXPECT_NE(std::find(hits->others.begin(), hits->others.end(), wallCollider), hits->others.end());
    // The flags are a bit mask, so the side bit is tested alone and a floor contact may set
    // others.
    EXPECT_TRUE(controller->collisionFlags() & engine::CharacterController::Sides);
}

TEST_F(CharacterControllerTest, VelocityIsTheMoveOverTheStep) {
    controller->Move({0.0f, -10.0f, 0.0f});
    const glm::vec3 before = controller->transform().position();
    controller->Move({0.0f, 0.0f, 0.1f});
    EXPECT_NEAR(controller->transform().position().z - before.z, 0.1f, 1e-4f);
    // The velocity comes from the move itself, without a step: 0.1 m at a delta time of 0.02 s
    // would be 5 m/s.
    EXPECT_NEAR(controller->velocity().z, 0.1f / engine().time().deltaTime(), 1e-2f);
}

TEST_F(CharacterControllerTest, TriggersNoticeTheController) {
    auto& box = engine().createObject("JumpBox");
    box.transform().setPosition({0.0f, 1.0f, 5.0f});
    box.addComponent<engine::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
    auto& probe = box.addComponent<testsupport::EventProbe>();
    controller->Move({0.0f, -10.0f, 0.0f});
    // Forty moves of 0.25 m walk 10 m along z, right through the box that spans z = 4 to 6.
    // Stepping after each move lets the world see the overlap begin and end, and it must report
    // each just once.
    for (int i = 0; i < 40; ++i) {
        controller->Move({0.0f, -0.01f, 0.25f});
        steps(1);
    }
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 1);
    EXPECT_TRUE(hits->others.empty() || hits->others.back() != box.getComponent<engine::Collider>())
        << "a trigger never blocks a move";
}

}  // namespace
