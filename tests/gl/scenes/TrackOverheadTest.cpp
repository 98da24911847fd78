// Every track seen from straight above through the real renderer: the ideal line lies on visible
// road all the way round, so the picture shows one closed track. TILTRALLY_TEST_SHOTS=dir keeps
// the pictures for a look by eye.
#include <gtest/gtest.h>

// Needs the renderer; compiled in once engine/render is part of the build.
#if __has_include("gl/engine/render/GlSceneFixture.h")

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "sim/scenes/TrackSceneSupport.h"

namespace {

constexpr float kHalfFieldOfView_deg = 30.0f;

class TrackOverhead : public testsupport::GlSceneFixture {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        if (IsSkipped()) return;
        game::registerGameContent();
        tracktest::registerStandIn("MeshCollider", {"mesh"});
        tracktest::registerStandIn("BoxCollider", {"size", "center", "isTrigger"});
        tracktest::registerStandIn("Item", {"Type"});
    }
};

// Asphalt as lit from above: a dark grey with hardly any colour.
bool looksLikeRoad(glm::u8vec4 p) {
    const int high = std::max({int(p.x), int(p.y), int(p.z)});
    const int low = std::min({int(p.x), int(p.y), int(p.z)});
    return high - low < 24 && high < 150;
}

}  // namespace

TEST_F(TrackOverhead, EveryTrackShowsItsWholeRoadFromAbove) {
    for (const std::string& track : tracktest::raceTracks()) {
        SCOPED_TRACE(track);
        engine().scenes().load(track);
        engine::RenderSettings::reset();  // the port's fog would hide the lap from up here
        const auto line = BezierCurve::GenerateFromFile("Maps/" + track + "/BezierCurve_Direction_0_Option_0",
                                                        glm::vec3(0.0f), 10, 2, false);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& spline : line->Splines())
            for (const glm::vec3& p : spline->SubPoints) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        const glm::vec2 extent_m(hi.x - lo.x, hi.z - lo.z);
        const float aspect = 1280.0f / 720.0f;
        const float tanHalf = std::tan(glm::radians(kHalfFieldOfView_deg));
        const float height_m = std::max(extent_m.y / tanHalf, extent_m.x / (tanHalf * aspect)) * 0.5f * 1.15f;

        engine::SceneObject* cameraObject = engine().find("MainCamera");
        ASSERT_NE(cameraObject, nullptr);
        auto* camera = cameraObject->getComponent<engine::Camera>();
        if (!camera) camera = &cameraObject->addComponent<engine::Camera>();
        camera->fieldOfView = 2.0f * kHalfFieldOfView_deg;
        camera->farClip = height_m + 200.0f;
        cameraObject->transform().setPosition(glm::vec3((lo.x + hi.x) * 0.5f, hi.y + height_m, (lo.z + hi.z) * 0.5f));
        // Looking straight down with +z at the top of the picture.
        cameraObject->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));

        const engine::Image image = render(2);
        ASSERT_FALSE(image.empty());
        int samples = 0, onRoad = 0;
        for (const auto& spline : line->Splines()) {
            const auto screen = camera->worldToScreenPoint(spline->SubPoints[0], {image.width, image.height});
            ASSERT_TRUE(screen.has_value());
            const int x = static_cast<int>(screen->x), y = image.height - 1 - static_cast<int>(screen->y);
            ASSERT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height) << "out of the picture";
            ++samples;
            if (looksLikeRoad(image.pixel(x, y))) ++onRoad;
        }
        // All but the start line and the odd pixel on an edge.
        EXPECT_GE(onRoad, samples * 9 / 10) << onRoad << " of " << samples;
    }
}

#endif
