// Every track drawn from straight above: the whole lap fits the picture and the road
// shows grey asphalt under the ideal line, not the terrain or the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameBoot.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "sim/scenes/TrackSceneSupport.h"

namespace {

class TrackFromAbove : public testsupport::GlSceneFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(TrackFromAbove, TheWholeLapIsVisibleWithAsphaltUnderTheIdealLine) {
    game::registerGameContent();
    const std::string track = GetParam();
    engine().scenes().load(track);
    engine::RenderSettings::reset();  // the port's fog would hide the lap from up here
    const auto line = BezierCurve::GenerateFromFile("Maps/" + track + "/BezierCurve_Direction_0_Option_0",
                                                    glm::vec3(0.0f), 10, 2, false);
    std::vector<glm::vec3> points;
    for (const auto& spline : line->Splines())
        for (float t : {0.0f, 0.5f}) points.push_back(BezierSpline::GetPointAtInterpolationValue(t, *spline));
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 middle = (lo + hi) * 0.5f;
    auto& cameraObject = engine().createObject("TopCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.depth = 100;
    camera.farClip = 5000.0f;
    // Height so the longer side fits the vertical field of view with a margin (the picture is wider than tall).
    const float halfExtent = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f * 1.1f;
    const float height = halfExtent / std::tan(glm::radians(camera.fieldOfView * 0.5f));
    cameraObject.transform().setPosition(middle + glm::vec3(0.0f, height, 0.0f));
    cameraObject.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // look down

    const engine::Image image = render();
    ASSERT_GT(image.width, 0);
    int onAsphalt = 0;
    for (const auto& p : points) {
        const auto screen = camera.worldToScreenPoint(p, {image.width, image.height});
        ASSERT_TRUE(screen.has_value());
        // Screen points have their origin bottom-left, pictures top-left.
        const int x = static_cast<int>(screen->x), y = image.height - 1 - static_cast<int>(screen->y);
        ASSERT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height) << "off the picture: " << x << "," << y;
        // Asphalt is a dark neutral grey; grass, sand and sky are all clearly coloured or bright.
        const glm::vec4 c = image.mean(std::max(0, x - 1), std::max(0, y - 1), 3, 3);
        const bool grey = std::abs(c.x - c.y) < 0.06f && std::abs(c.y - c.z) < 0.08f && c.y < 0.5f;
        onAsphalt += grey ? 1 : 0;
    }
    // The start line and a few anti-aliased edges may differ; nearly every point must be on the road.
    EXPECT_GT(onAsphalt, static_cast<int>(points.size() * 9 / 10)) << onAsphalt << " of " << points.size();
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackFromAbove, ::testing::ValuesIn(tracktest::raceTracks()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
