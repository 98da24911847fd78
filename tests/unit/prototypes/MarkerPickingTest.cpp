// The route editor panel's view side: a click picks the nearest marker on screen within the radius
// (never one behind the camera), and a dragged marker lands where the mouse ray meets its height.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "prototypes/MarkerPicking.h"
#include "support/EngineFixture.h"

namespace {

class MarkerPickingTest : public testsupport::EngineFixture {
protected:
    engine::Camera& cameraAt(const glm::vec3& position, const glm::vec3& lookAt) {
        auto& o = engine().createObject("Camera");
        o.transform().setPosition(position);
        o.transform().setRotation(engine::math::lookRotation(lookAt - position));
        return o.addComponent<engine::Camera>();
    }
    const glm::ivec2 screen{1280, 720};
};

TEST_F(MarkerPickingTest, AClickPicksTheNearestMarkerOnScreenWithinTheRadius) {
    const engine::Camera& camera = cameraAt({0.0f, 20.0f, -30.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<glm::vec3> markers{{0, 0, 0}, {6, 0, 0}};
    const glm::vec2 onSecond = glm::vec2(*camera.worldToScreenPoint(markers[1], screen));
    struct Case {
        const char* what;
        glm::vec2 mouse;
        std::optional<size_t> picked;
    };
    for (const Case& c : {Case{"on the second", onSecond, 1}, Case{"10 px beside it", onSecond + glm::vec2(10, 0), 1},
                          Case{"30 px beside it", onSecond + glm::vec2(0, 30), std::nullopt}}) {
        EXPECT_EQ(MarkerPicking::Pick(camera, screen, c.mouse, markers), c.picked) << c.what;
    }
    // Straight behind the camera: a projection that ignored the side would put it in the middle.
    EXPECT_EQ(MarkerPicking::Pick(camera, screen, glm::vec2(640, 360), {{0, 40, -60}}), std::nullopt);
}

TEST_F(MarkerPickingTest, ADraggedMarkerLandsUnderTheMouseAtItsHeight) {
    const engine::Camera& camera = cameraAt({0.0f, 20.0f, -30.0f}, {0.0f, 0.0f, 0.0f});
    for (const glm::vec3 target : {glm::vec3(3, 2, 7), glm::vec3(-12, 0.5f, 25), glm::vec3(0, 0, 0)}) {
        const glm::vec2 mouse = glm::vec2(*camera.worldToScreenPoint(target, screen));
        const auto onPlane = MarkerPicking::OnHeightPlane(camera, screen, mouse, target.y);
        ASSERT_TRUE(onPlane);
        EXPECT_LT(glm::distance(*onPlane, target), 0.05f);
    }
    // Looking up from below a plane's height: the ray never comes down to it.
    const engine::Camera& up = cameraAt({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 10.0f});
    EXPECT_FALSE(MarkerPicking::OnHeightPlane(up, screen, glm::vec2(640, 360), -5.0f));
}

}  // namespace
