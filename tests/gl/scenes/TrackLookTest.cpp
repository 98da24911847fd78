// Every production track and the demo lap as a player sees it from the grid: the start gantry
// ahead, a sky that pales toward the horizon, roadside props in view and the car's shadow on the road.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameBoot.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "support/StandInCar.h"
#include "vehicles/MainCameraControl.h"

namespace {

class TrackLook : public testsupport::GlSceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        if (IsSkipped()) return;
        physics_ = std::make_unique<engine::PhysicsWorld>(engine());
    }
    void TearDown() override {
        physics_.reset();
        engine_.reset();
        GlSceneFixture::TearDown();
    }
    std::unique_ptr<engine::PhysicsWorld> physics_;
};

float luminance(const glm::vec4& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }
// Grey-white, not the blue sky.
bool isWhite(const glm::vec4& c) { return luminance(c) > 0.62f && c.z < c.x + 0.08f; }
bool isSky(const glm::vec4& c) { return c.z > c.x + 0.1f && c.z > 0.6f; }

TEST_P(TrackLook, FromTheGridTheGantrySkyPropsAndShadowAreInThePicture) {
    const std::string scene = GetParam();
    game::registerGameContent();
    engine().scenes().load(scene);
    engine().find("RaceController")->setActive(false);
    engine().find("MapController")->setActive(false);
    const auto line = BezierCurve::GenerateFromFile("Maps/" + scene + "/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f),
                                                    10, 2, false);
    const BezierSpline& first = *line->Splines().front();
    const glm::vec3 start = BezierSpline::GetPointAtInterpolationValue(0.0f, first);
    const glm::vec3 ahead = BezierSpline::GetPointAtInterpolationValue(0.1f, first);
    const glm::vec3 forward = engine::math::normalizedOrZero(engine::math::horizontal(ahead - start));
    // On the grid: a dozen metres behind the line, on the centre line.
    const glm::vec3 slot = start - forward * 12.0f;
    auto& car = testsupport::spawnStandInCar(slot, engine::math::lookRotation(forward), {220, 20, 20, 255});
    auto* camera = engine().find(MainCameraControl::kObjectName)->getComponent<MainCameraControl>();
    ASSERT_NE(camera, nullptr);
    camera->SetTarget(&car.object());
    camera->cameraMode = MainCameraControl::CameraMode::FOLLOW_TARGET_SMOOTH;

    const engine::Image image = render(60);
    ASSERT_GT(image.width, 0);
    const engine::Camera* view = engine::Camera::main(engine());
    ASSERT_NE(view, nullptr);
    const glm::ivec2 size(image.width, image.height);
    // Screen points have their origin bottom-left; the picture's rows run from the top.
    const auto pixel = [&](const glm::vec3& world) -> std::optional<glm::vec4> {
        const auto p = view->worldToScreenPoint(world, size);
        if (!p || p->x < 2 || p->y < 2 || p->x >= size.x - 2 || p->y >= size.y - 2) return std::nullopt;
        return image.mean(static_cast<int>(p->x), size.y - 1 - static_cast<int>(p->y), 2, 2);
    };

    // The gantry's chequered banner over the line, ahead and above the car.
    const auto banner = pixel(start + glm::vec3(0.0f, 5.5f, 0.0f));
    ASSERT_TRUE(banner.has_value()) << "the start gantry is out of the picture";
    long dark = 0, white = 0;
    for (int y = 0; y < image.height / 2; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const float l = luminance(image.mean(x, y, 1, 1));
            dark += l < 0.16f ? 1 : 0;
            white += isWhite(image.mean(x, y, 1, 1)) ? 1 : 0;
        }
    const long half = static_cast<long>(image.width / 2) * (image.height / 4);
    EXPECT_GT(dark, half / 200) << "no dark squares of the banner";
    EXPECT_GT(white, half / 200) << "no white squares of the banner";

    // A sky gradient: in some column that is sky from the top down, the top is deeper than lower down.
    bool gradient = false;
    for (int x = 8; x < image.width && !gradient; x += 40) {
        const glm::vec4 top = image.mean(x, 2, 3, 3), lower = image.mean(x, image.height / 6, 3, 3);
        gradient = isSky(top) && isSky(lower) && luminance(lower) > luminance(top) + 0.025f;
    }
    EXPECT_TRUE(gradient) << "the sky is one flat colour";

    // Props: some part of the roadside scenery has a corner on screen, in front of the camera.
    int propsInView = 0;
    engine::SceneObject* props = engine().find("Props");
    ASSERT_NE(props, nullptr);
    for (auto* part : props->getComponentsInChildren<engine::MeshRenderer>(false)) {
        const auto& vertices = part->mesh()->vertices;
        for (size_t i = 0; i < vertices.size(); i += 30)
            if (pixel(part->transform().transformPoint(vertices[i].position))) {
                ++propsInView;
                break;
            }
    }
    EXPECT_GE(propsInView, 1) << "no scenery in view";

    // The shadow: drawn, under the car and on the road (the stand-in car's camera stands too close
    // to see past it, so the check is on the scene rather than the pixels).
    engine::SceneObject* shadow = car.object().findChild("VisibleVehicle")->findChild("Shadow");
    ASSERT_NE(shadow, nullptr);
    const auto* shadowRenderer = shadow->getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(shadowRenderer && shadowRenderer->enabled());
    const glm::vec3 under = shadow->transform().position() - car.rigidbody->position();
    EXPECT_LT(glm::length(glm::vec2(under.x, under.z)), 0.5f) << "the shadow is not under the car";
    EXPECT_LT(std::abs(under.y), 0.3f) << "the shadow is not on the road";
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackLook,
                         ::testing::Values("Alpha_Map_005", "Alpha_Map_006", "Alpha_Map_007", "Alpha_Map_008",
                                           "Alpha_Map_009", "Singleplayer_Demo_Alpha"),
                         [](const auto& info) { return info.param; });

}  // namespace
