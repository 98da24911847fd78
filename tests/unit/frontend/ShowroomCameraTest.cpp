// The showroom camera's orbit (0.1 rad/s: one turn in about 63 s, distance and height kept,
// looking at the stage) and the car labels turning with it (yaw = share x 360 + 180).
#include <cmath>

#include "engine/math/Rotation.h"
#include "frontend/showroom/SphericalCam.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

class ShowroomCameraTest : public MenuFixture {};

TEST_F(ShowroomCameraTest, OrbitsOnceInAboutSixtyThreeSecondsAndTurnsTheLabels) {
    open();
    auto& cam = engine().createObject("ShowroomCamera");
    cam.transform().setPosition({0.0f, 3.0f, -12.0f});
    auto& orbit = cam.addComponent<SphericalCam>();
    orbit.target = {0.0f, 1.0f, 0.0f};
    orbit._vehicleShworoomTextController = menu()._vehicleShworoomTextController;
    const int framesPerTurn = static_cast<int>(std::lround(2.0 * 3.14159265358979 / 0.1 / 0.02));  // 3142
    EXPECT_NEAR(framesPerTurn * 0.02, 62.8, 0.1);
    frames(framesPerTurn / 4);
    const glm::vec3 quarter = cam.transform().position();
    EXPECT_NEAR(std::sqrt(quarter.x * quarter.x + quarter.z * quarter.z), 12.0f, 1e-3f);
    EXPECT_NEAR(quarter.y, 3.0f, 1e-5f);
    EXPECT_NEAR(quarter.x, 12.0f, 0.05f);  // a quarter turn from the start of the angle
    // Looking at the target.
    const glm::vec3 forward = cam.transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(orbit.target - quarter)), 0.999f);
    // The main player's label yaw: share x 360 + 180.
    auto* label = menu()._vehicleShworoomTextController->canvasRectTransformMainPlayer.get();
    ASSERT_NE(label, nullptr);
    const float share = orbit.alpha / (2.0f * 3.14159265f);
    const float yaw = engine::math::toEuler(label->object().transform().localRotation()).y;
    EXPECT_NEAR(std::fmod(yaw, 360.0f), std::fmod(share * 360.0f + 180.0f, 360.0f), 0.05f);
}

}  // namespace
}  // namespace menu_test
