// The race camera on Northern Hills: three seconds after the start the followed car sits in
// the lower middle of the picture with the road around it.
#include <gtest/gtest.h>

#include <memory>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameBoot.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "support/StandInCar.h"
#include "vehicles/MainCameraControl.h"

namespace {

class RaceCameraPicture : public testsupport::GlSceneFixture {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        if (IsSkipped()) return;
        physics_ = std::make_unique<engine::PhysicsWorld>(engine());
    }
    void TearDown() override {
        // The world leaves the engine first (its bodies stay behind inert), then the engine goes.
        physics_.reset();
        engine_.reset();
        GlSceneFixture::TearDown();
    }
    std::unique_ptr<engine::PhysicsWorld> physics_;
};

bool isPaint(const glm::vec4& c) { return c.x > 0.55f && c.y < 0.3f && c.z < 0.3f; }
// Asphalt is a dark neutral grey; grass, sand and sky are all clearly coloured or bright.
bool isAsphalt(const glm::vec4& c) {
    return std::abs(c.x - c.y) < 0.06f && std::abs(c.y - c.z) < 0.08f && c.y < 0.5f && c.y > 0.1f;
}

TEST_F(RaceCameraPicture, ThreeSecondsInTheCarIsInTheLowerMiddleAboveTheRoad) {
    game::registerGameContent();
    engine().scenes().load("Alpha_Map_005");
    // Only the stand-in car: the scene's own debug race would put its player car on the grid too.
    engine().find("RaceController")->setActive(false);
    engine().find("MapController")->setActive(false);
    const auto line = BezierCurve::GenerateFromFile("Maps/Alpha_Map_005/BezierCurve_Direction_0_Option_0",
                                                    glm::vec3(0.0f), 10, 2, false);
    const BezierSpline& first = *line->Splines().front();
    const glm::vec3 start = BezierSpline::GetPointAtInterpolationValue(0.0f, first);
    const glm::vec3 ahead = BezierSpline::GetPointAtInterpolationValue(0.1f, first);
    const glm::quat heading = engine::math::lookRotation(engine::math::horizontal(ahead - start));
    auto& car = testsupport::spawnStandInCar(start, heading, {220, 20, 20, 255});

    // As the scene builder does: the camera follows the player's car from the first frame.
    auto* camera = engine().find(MainCameraControl::kObjectName)->getComponent<MainCameraControl>();
    ASSERT_NE(camera, nullptr);
    camera->SetTarget(&car.object());
    camera->cameraMode = MainCameraControl::CameraMode::FOLLOW_TARGET_SMOOTH;

    const engine::Image image = render(150);  // 3 s of 0.02 s frames
    ASSERT_GT(image.width, 0);
    long paint = 0, asphalt = 0;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const glm::vec4 c = image.mean(x, y, 1, 1);
            if (isPaint(c)) {
                ++paint;
                sumX += x;
                sumY += y;
            }
            asphalt += isAsphalt(c) ? 1 : 0;
        }
    const long samples = static_cast<long>(image.width / 2) * (image.height / 2);
    ASSERT_GT(paint, samples / 200) << "the car is hardly in the picture";
    const double cx = sumX / paint / image.width, cy = sumY / paint / image.height;  // 0..1, top-left origin
    EXPECT_GT(cx, 0.4);
    EXPECT_LT(cx, 0.6);
    EXPECT_GT(cy, 0.5) << "lower half";
    EXPECT_LT(cy, 0.9);
    EXPECT_GT(asphalt, samples / 10) << "the road around the car";
}

}  // namespace
