// The GL renderer's picture, checked by region on the reference scene under a software renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/core/FontFiles.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "gl/engine/render/GlSceneFixture.h"

namespace {

using testsupport::GlSceneFixture;

// Checks rendered pictures by measuring them, not by comparing them with stored images. Each test
// builds the reference scene in the fixture's engine, renders it and reads mean colours, single
// pixels or the spread of brightness; several render again after one change and compare the two
// results. The thresholds are loose where shading may vary. Image rows count from the top but
// screen points from the bottom, so projected points are flipped before they are sampled.
float luminance(glm::vec4 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// Standard deviation of luminance over the whole picture, sampled on a grid.
float luminanceSpread(const engine::Image& image) {
    double sum = 0.0, sumSq = 0.0;
    int n = 0;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const double l = luminance(glm::vec4(image.pixel(x, y)) / 255.0f);
            sum += l;
            sumSq += l * l;
            ++n;
        }
    const double mean = sum / n;
    // Mean of the squares minus square of the mean; on a nearly uniform picture rounding can push
    // that just below zero, and the max keeps the root from returning NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, sumSq / n - mean * mean)));
}

// Averages a square of 2 * half pixels a side, 12 by 12 by default, so one odd pixel cannot decide
// a check.
glm::vec4 centre(const engine::Image& image, int half = 6) {
    return image.mean(image.width / 2 - half, image.height / 2 - half, half * 2, half * 2);
}

TEST_F(GlSceneFixture, RedBoxIsRedInTheMiddleOfTheView) {
    engine::buildRenderTestScene(engine());
    const engine::Image image = render();
    // Later tests project points with a fixed 1280 by 720, so a changed picture size should fail
    // here first.
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    const glm::vec4 c = centre(image);
    EXPECT_GT(c.x, 0.45f);
    EXPECT_LT(c.y, 0.2f);
    EXPECT_LT(c.z, 0.2f);
    // The top of the picture is sky (the camera's background), not the box.
    const glm::vec4 sky = image.mean(600, 5, 80, 10);
    EXPECT_GT(sky.z, 0.7f);
}

TEST_F(GlSceneFixture, FogTurnsDistantGroundTowardTheFogColour) {
    engine::RenderTestSceneOptions noFog;
    noFog.fog = false;
    noFog.particles = false;
    engine::buildRenderTestScene(engine(), noFog);
    const engine::Image clear = render();
    // Only the switch changes between the two renders, on the same scene and without particles, so
    // any difference comes from the fog.
    engine::RenderSettings::current().fog.enabled = true;
    const engine::Image foggy = render();

    const glm::vec3 fogColour = engine::RenderSettings::current().fog.colour;
    auto distanceToFog = [&](const engine::Image& img, int y) {
        return glm::length(glm::vec3(img.mean(200, y, 60, 4)) - fogColour);
    };
    // Just below the horizon the ground is hundreds of metres away; at the bottom of the picture a few metres.
    const int farRow = 242, nearRow = 700;
    // The distance is the length of the RGB difference: if a far patch was 0.6 from the fog colour
    // without fog, it must now be closer than 0.3.
    EXPECT_LT(distanceToFog(foggy, farRow), 0.5f * distanceToFog(clear, farRow));
    // The near ground has to stay almost as it was, which catches fog that tints the whole picture
    // regardless of depth.
    EXPECT_NEAR(distanceToFog(foggy, nearRow), distanceToFog(clear, nearRow), 0.08f);
    // Fog lightens: the distant green ground becomes the pale fog.
    EXPECT_GT(luminance(foggy.mean(200, farRow, 60, 4)), luminance(clear.mean(200, farRow, 60, 4)) + 0.1f);
}

TEST_F(GlSceneFixture, ContrastRaisesAndSaturationRemovesColour) {
    engine::buildRenderTestScene(engine());
    auto& volume = engine().createObject("Global Volume").addComponent<engine::PostProcessVolume>();
    // The baseline is rendered with the volume already present but its contrast untouched; both
    // contrast checks are ratios to it, so they don't depend on the scene's absolute brightness.
    const float plain = luminanceSpread(render());
    volume.contrast = 60.0f;
    const float contrasty = luminanceSpread(render());
    EXPECT_GT(contrasty, plain * 1.3f);
    volume.contrast = -60.0f;
    EXPECT_LT(luminanceSpread(render()), plain * 0.7f);

    // Contrast goes back to zero first, so the next render tests saturation alone.
    volume.contrast = 0.0f;
    volume.saturation = -100.0f;
    // The middle of the view is the red box, whose channels are normally far apart; near-equal
    // channels there show that the colour is really gone.
    const glm::vec4 grey = centre(render());
    EXPECT_NEAR(grey.x, grey.y, 0.02f);
    EXPECT_NEAR(grey.y, grey.z, 0.02f);
}

TEST_F(GlSceneFixture, ParticlesAndDebugLinesShow) {
    engine::RenderTestSceneOptions options;
    options.particles = false;
    options.debugLine = false;
    options.fog = false;
    engine::buildRenderTestScene(engine(), options);
    // A puff cloud and a magenta line, both in front of the camera on plain ground.
    engine::SceneObject& puff = engine().createObject("Puff");
    puff.transform().setPosition({-3.0f, 1.5f, -4.0f});
    auto& emitter = puff.addComponent<engine::ParticleEmitter>();
    // No rate and no speed: the single particle emitted by hand stays where it was placed, and its
    // long lifetime keeps it from expiring before the picture is taken.
    emitter.ratePerSecond = 0.0f;
    emitter.speed = 0.0f;
    emitter.startSize = emitter.endSize = 1.5f;
    emitter.startColour = emitter.endColour = {1.0f, 1.0f, 1.0f, 1.0f};
    emitter.lifetime = 100.0f;
    // Taken before the particle and the line exist, as the reference for the brightness check.
    const engine::Image before = render(1);
    emitter.emit(1);
    engine::DebugDraw::line({1.0f, 0.5f, -6.0f}, {4.0f, 0.5f, -6.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, 10.0f);
    const engine::Image after = render(1);

    const auto* camera = engine().findComponent<engine::Camera>();
    const auto puffAt = camera->worldToScreenPoint({-3.0f, 1.5f, -4.0f}, {1280, 720});
    ASSERT_TRUE(puffAt.has_value());
    // Flips the projected point to an image row: a screen height of 420 becomes row 300.
    const int px = static_cast<int>(puffAt->x), py = 720 - static_cast<int>(puffAt->y);
    EXPECT_GT(luminance(after.mean(px - 3, py - 3, 6, 6)), luminance(before.mean(px - 3, py - 3, 6, 6)) + 0.3f);

    // This is the midpoint of the line, well away from both ends.
    const auto lineAt = camera->worldToScreenPoint({2.5f, 0.5f, -6.0f}, {1280, 720});
    ASSERT_TRUE(lineAt.has_value());
    const int lx = static_cast<int>(lineAt->x), ly = 720 - static_cast<int>(lineAt->y);
    bool magenta = false;
    // Searches seven rows around the projected point, as a thin line may land a pixel or so off;
    // one clearly magenta pixel is enough.
    for (int dy = -3; dy <= 3; ++dy) {
        const glm::u8vec4 p = after.pixel(lx, ly + dy);
        magenta = magenta || (p.x > 200 && p.y < 60 && p.z > 200);
    }
    EXPECT_TRUE(magenta);
}

TEST_F(GlSceneFixture, DebugTextIsDrawnOverTheScene) {
    // Without the font there is no text to find, so the test is skipped instead of failing.
    if (!engine::findDejaVuSans()) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::buildRenderTestScene(engine());
    const engine::Image before = render(1);
    // Black text on the pale sky near the top-left corner; origin bottom-left, so y = 720 - 60 is 60 px from the top.
    engine::DebugDraw::text("FPS 60 WWW", {20.0f, 660.0f}, 40.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    const engine::Image after = render(1);
    int darkBefore = 0, darkAfter = 0;
    for (int y = 20; y < 70; ++y)
        for (int x = 20; x < 300; ++x) {
            // Each comparison adds 0 or 1. Only the red channel is tested, which is enough to tell
            // black from the pale sky.
            darkBefore += before.pixel(x, y).x < 60;
            darkAfter += after.pixel(x, y).x < 60;
        }
    // The window must hold no dark pixels beforehand, so those counted afterwards belong to the
    // text; 500 is under 4 % of its 280 by 50 pixels.
    EXPECT_EQ(darkBefore, 0);
    EXPECT_GT(darkAfter, 500);
    // Text lasts one frame.
    const engine::Image next = render(1);
    EXPECT_LT(next.mean(20, 20, 280, 50).x, 1.0f);
    // Text left over from the last frame would pull the mean down, so the patch may be at most
    // 0.01 darker than before the text was drawn.
    EXPECT_GT(next.mean(20, 20, 280, 50).x, before.mean(20, 20, 280, 50).x - 0.01f);
}

TEST_F(GlSceneFixture, TextureOffsetScrollsTheTexture) {
    engine::RenderTestSceneOptions options;
    options.fog = options.particles = options.debugLine = false;
    engine::buildRenderTestScene(engine(), options);
    // Left half black, right half white; a wall facing the camera, unlit so only the texture shows.
    engine::Image halves(8, 8, {0, 0, 0, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) halves.setPixel(x, y, {255, 255, 255, 255});
    auto texture = std::make_shared<engine::Texture>(halves);
    // Turns smoothing off to keep the edge between the halves hard.
    texture->smooth = false;
    engine::SceneObject& wall = engine().createObject("Wall");
    wall.transform().setPosition({0.0f, 1.5f, -7.0f});
    auto& r = wall.addComponent<engine::MeshRenderer>(engine::makeBox({4.0f, 1.0f, 0.1f}),
                                                      engine::Material::make());
    r.material().texture = texture;
    r.material().lit = false;

    const auto* camera = engine().findComponent<engine::Camera>();
    // One metre left of the wall's middle is a quarter of the way across its 4 m, the centre of
    // the black half.
    const auto leftAt = camera->worldToScreenPoint({-1.0f, 1.5f, -7.05f}, {1280, 720});
    ASSERT_TRUE(leftAt.has_value());
    const int x = static_cast<int>(leftAt->x), y = 720 - static_cast<int>(leftAt->y);
    EXPECT_LT(render(1).mean(x - 2, y - 2, 4, 4).x, 0.1f);
    // Half a texture further on, the same spot reads from 0.75 instead of 0.25 across, the centre
    // of the white half.
    r.material().mainTextureOffset = {0.5f, 0.0f};
    EXPECT_GT(render(1).mean(x - 2, y - 2, 4, 4).x, 0.9f);
}

TEST_F(GlSceneFixture, ScreenshotIsAReadablePng) {
    engine::buildRenderTestScene(engine());
    const engine::Image image = render();
    // The process id keeps test processes running side by side from overwriting each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("tiltrally_gl_screenshot_" + std::to_string(::getpid()) + ".png");
    image.writePng(file);
    const engine::Image back = engine::Image::readPng(file);
    // Removed before the checks, since a failing ASSERT leaves the test at once and would leave
    // the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(back.width, image.width);
    ASSERT_EQ(back.height, image.height);
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(back.rgba, image.rgba);
}

}  // namespace
