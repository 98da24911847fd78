// The headless renderer gathers the same frame the GL one draws: camera choice, culling,
// draw order, particles and the colour adjustment of the first post-processing volume.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTestScene.h"
#include "support/EngineFixture.h"

namespace {

// The tests build small scenes on the fixture's engine, run frames and read back what the renderer
// recorded in lastFrame(); the material test needs no frame and checks the components directly.
// The renderer is added to the engine as a system in the constructor, so running a frame is what
// fills that record, and after a change to the scene another frame must run before it is read
// again. RenderSettings and DebugDraw are reached through static calls rather than through the
// engine, so the destructor resets both to keep fog or lines from leaking into the next test.
class NullRendererTest : public testsupport::EngineFixture {
protected:
    NullRendererTest() { engine().addSystem(renderer); }
    ~NullRendererTest() override {
        engine::RenderSettings::reset();
        engine::DebugDraw::clear();
    }
    // Returns the component rather than the object, so that a caller can go on to its materials
    // or, through object(), to its layer. Each call makes a material of its own, so an alpha below
    // 1 makes only that box transparent.
    engine::MeshRenderer& box(const char* name, glm::vec3 at, glm::vec4 colour = glm::vec4(1.0f)) {
        auto& o = engine().createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<engine::MeshRenderer>(engine::makeBox(), engine::Material::make(colour));
    }
    engine::NullRenderer renderer;
};

TEST_F(NullRendererTest, RunsTheReferenceSceneHeadless) {
    engine::buildRenderTestScene(engine(), {.raceSized = true});
    engine().runFrames(30);
    const auto& frame = renderer.lastFrame();
    EXPECT_EQ(renderer.framesDrawn(), 30);
    EXPECT_TRUE(frame.hasCamera);
    EXPECT_TRUE(frame.settings.fog.enabled);
    EXPECT_GT(frame.opaque.size(), 10u);
    EXPECT_GT(frame.particleCount, 0);
    ASSERT_NE(frame.lines, nullptr);
    EXPECT_EQ(frame.lines->size(), 1u);
    EXPECT_FALSE(renderer.takeCapture().has_value());  // no pictures without a window
}

TEST_F(NullRendererTest, CullsWhatTheCameraCannotSeeAndOrdersTheRest) {
    auto& cam = engine().createObject("Camera");
    // An unturned camera looks along +z from the origin. The far plane at 100 is what rules out
    // the box at z 150, while the one at z -10 is simply behind.
    cam.addComponent<engine::Camera>().farClip = 100.0f;
    box("Ahead", {0, 0, 10});
    box("Behind", {0, 0, -10});
    box("TooFar", {0, 0, 150});
    box("Near glass", {0, 0, 5}, {1, 1, 1, 0.5f});
    box("Far glass", {1, 0, 20}, {1, 1, 1, 0.5f});
    engine().runFrame();
    const auto& frame = renderer.lastFrame();
    ASSERT_EQ(frame.opaque.size(), 1u);
    // Opaque, culled and transparent together account for the five boxes: 1 + 2 + 2.
    EXPECT_EQ(frame.culled, 2);
    ASSERT_EQ(frame.transparent.size(), 2u);
    // The near glass was created first, so plain creation order would fail here. Blending needs
    // the box at z 20 drawn before the one at z 5.
    EXPECT_GT(frame.transparent[0].viewDepth, frame.transparent[1].viewDepth);  // far to near
}

TEST_F(NullRendererTest, HighestDepthCameraAndLayerMask) {
    auto& low = engine().createObject("Low").addComponent<engine::Camera>();
    auto& high = engine().createObject("High").addComponent<engine::Camera>();
    high.depth = 2;
    // High is turned to face -z, so the box at z -10 is in its view but behind Low. Finding the
    // box in the frame therefore shows which camera was used.
    high.object().transform().setRotation(engine::math::lookRotation({0, 0, -1}));
    box("BehindLow", {0, 0, -10}).object().setLayer(5);
    engine().runFrame();
    EXPECT_EQ(engine::Camera::main(engine()), &high);
    EXPECT_EQ(renderer.lastFrame().opaque.size(), 1u);
    // Clears bit 5 and leaves every other bit set, so the box on layer 5 drops out although it is
    // still in view.
    high.cullingMask = ~(1u << 5);
    engine().runFrame();
    EXPECT_TRUE(renderer.lastFrame().opaque.empty());
    high.setEnabled(false);
    // The choice follows the current enabled state at once; no frame has to run in between.
    EXPECT_EQ(engine::Camera::main(engine()), &low);
}

TEST_F(NullRendererTest, OwnMaterialCopiesSharedMaterialLeavesOthersAlone) {
    auto shared = engine::Material::make({0, 1, 0, 1});
    auto& a = box("A", {0, 0, 10});
    auto& b = box("B", {1, 0, 10});
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    // Asking for material() gives this renderer its own copy, so the offset is written there and
    // the shared material keeps its zero offset.
    a.material().mainTextureOffset = {0.25f, 0};
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0));
    EXPECT_EQ(a.material().colour, glm::vec4(0, 1, 0, 1));
    // sharedMaterial() hands out the common object itself, so this write shows through the shared
    // pointer. The copy held by a was taken while the colour was still green and stays green.
    b.sharedMaterial()->colour = {1, 0, 0, 1};
    EXPECT_EQ(shared->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a.material().colour, glm::vec4(0, 1, 0, 1));
}

TEST_F(NullRendererTest, PostProcessVolumeAdjustsTheBackground) {
    auto& cam = engine().createObject("Camera").addComponent<engine::Camera>();
    cam.background = {0.9f, 0.5f, 0.1f, 1.0f};
    auto& volume = engine().createObject("Global Volume").addComponent<engine::PostProcessVolume>();
    // Full desaturation leaves only brightness, so the three channels of the clear colour must
    // come out equal.
    volume.saturation = -100.0f;
    engine().runFrame();
    const glm::vec4 c = renderer.lastFrame().clearColour;
    EXPECT_NEAR(c.x, c.y, 1e-5f);
    EXPECT_NEAR(c.y, c.z, 1e-5f);
    volume.setEnabled(false);
    engine().runFrame();
    EXPECT_EQ(renderer.lastFrame().clearColour, cam.background);
    // A profile without colour adjustments leaves the picture alone, whatever its numbers.
    volume.setEnabled(true);
    // Saturation is still -100 here, so an unchanged background can only come from this switch.
    volume.colourAdjustments = false;
    engine().runFrame();
    EXPECT_EQ(renderer.lastFrame().clearColour, cam.background);
}

}  // namespace
