// The race's screen effects: the boost's contrast pulse and its ease back, the scrolling texture,
// and the distance-based detail switcher with its graphics-setting factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/User.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/storage/DataFolder.h"
#include "frontend/effects/CustomLODSystem.h"
#include "frontend/effects/PostProcessingController.h"
#include "frontend/effects/ScrollTexture.h"
#include "support/EngineFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

class ScreenEffects : public testsupport::EngineFixture {
protected:
    ScreenEffects() {
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();
    }
    ~ScreenEffects() override {
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }
    PostProcessingController& globalVolume(float contrast, float saturation, bool adjusts = true) {
        auto& o = engine().createObject("Global Volume");
        volume = &o.addComponent<engine::PostProcessVolume>();
        volume->contrast = contrast;
        volume->saturation = saturation;
        volume->colourAdjustments = adjusts;
        auto& c = o.addComponent<PostProcessingController>();
        engine().runFrame();
        return c;
    }
    storage_test::TempFolder data_;
    engine::PostProcessVolume* volume = nullptr;
};

TEST_F(ScreenEffects, ARaceFadesInAndABoostPulsesTheContrastThenEasesBack) {
    auto& c = globalVolume(20.0f, 10.0f);
    EXPECT_FLOAT_EQ(c.prevContrast, 20.0f);
    EXPECT_FLOAT_EQ(c.prevSaturation, 10.0f);
    // From 0 toward the profile by 15 % per frame (one frame ran already).
    EXPECT_NEAR(volume->contrast, 20.0f * 0.15f, 1e-4f);
    EXPECT_NEAR(volume->saturation, 10.0f * 0.15f, 1e-4f);
    for (int i = 0; i < 100; ++i) engine().runFrame();
    // Within 0.1 the parameter is no longer written.
    EXPECT_NEAR(volume->contrast, 20.0f, 0.1f);
    EXPECT_NEAR(volume->saturation, 10.0f, 0.1f);

    // Boosting: the contrast stays within the pulse's band above the profile, saturation untouched.
    c.StartBoostEffect();
    for (int i = 0; i < 60; ++i) c.Step(0.02 * i);
    for (int i = 60; i < 2000; ++i) {
        c.Step(0.02 * i);
        EXPECT_GE(volume->contrast, 20.0f + 15.0f - 5.0f - 0.2f);
        EXPECT_LE(volume->contrast, 20.0f + 15.0f + 5.0f + 0.2f);
        EXPECT_NEAR(volume->saturation, 10.0f, 0.1f);
    }

    // The boost ends: 15 % of the remaining way per frame back to the profile.
    c.StopBoostEffect();
    float gap = c.currentContrast - c.prevContrast;
    for (int i = 0; i < 10; ++i) {
        c.Step(100.0);
        const float next = c.currentContrast - c.prevContrast;
        EXPECT_NEAR(next, gap * 0.85f, 1e-3f);
        gap = next;
    }
}

TEST_F(ScreenEffects, AProfileWithoutColourAdjustmentsLeavesTheComponentIdle) {
    auto& c = globalVolume(20.0f, 10.0f, false);
    c.StartBoostEffect();
    for (int i = 0; i < 20; ++i) engine().runFrame();
    EXPECT_FLOAT_EQ(volume->contrast, 20.0f);
    EXPECT_FLOAT_EQ(volume->saturation, 10.0f);
    EXPECT_FLOAT_EQ(c.currentContrast, 0.0f);
}

TEST_F(ScreenEffects, TheTextureOffsetMovesBySpeedTimesFrameTimeAndWraps) {
    auto& o = engine().createObject("Water");
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    auto& scroll = o.addComponent<ScrollTexture>();
    scroll.speed = {0.5f, -0.25f};
    auto& other = engine().createObject("OtherWater").addComponent<engine::MeshRenderer>();
    other.setSharedMaterial(renderer.sharedMaterial());
    for (int i = 0; i < 10; ++i) engine().runFrame();  // 10 x 0.02 s
    const glm::vec2 offset = renderer.material().mainTextureOffset;
    EXPECT_NEAR(offset.x, 0.1f, 1e-5f);
    EXPECT_NEAR(offset.y, 1.0f - 0.05f, 1e-5f);  // -0.05 wrapped into [0, 1)
    // Its own material: another renderer sharing the first material does not move.
    EXPECT_EQ(other.sharedMaterial()->mainTextureOffset, glm::vec2(0.0f));
}

class DetailSwitcher : public ScreenEffects {
protected:
    // A switcher with children of these names at the origin, and the camera at `distance` m on x.
    CustomLODSystem& switcher(const std::vector<std::string>& children) {
        auto& root = engine().createObject("Scenery");
        for (const auto& name : children) levels.push_back(&engine().createObject(name, &root));
        camera = &engine().createObject("MainCamera");
        return root.addComponent<CustomLODSystem>();
    }
    std::string shown(float distance_m) {
        camera->transform().setPosition({distance_m, 0.0f, 0.0f});
        engine().runFrame();
        std::string s;
        for (auto* level : levels) s += level->activeSelf() ? '1' : '0';
        return s;
    }
    std::vector<engine::SceneObject*> levels;
    engine::SceneObject* camera = nullptr;
};

TEST_F(DetailSwitcher, TheLevelFollowsTheSquaredDistanceScaledByTheGraphicsSetting) {
    using G = Settings::GraphicsSetting;
    struct Row {
        G setting;
        float distance_m;
        const char* shown;
    };
    // HIGH: LOD0 to 675 m^2 (about 26 m), LOD1 to 1350, LOD2 to 15000; LOW: 225, 450, 5000.
    const Row rows[] = {
        {G::HIGH, 25.9f, "100"}, {G::HIGH, 26.1f, "010"}, {G::HIGH, 36.6f, "010"},  {G::HIGH, 36.8f, "001"},
        {G::HIGH, 122.3f, "001"}, {G::HIGH, 122.5f, "000"}, {G::LOW, 14.9f, "100"},  {G::LOW, 15.1f, "010"},
        {G::LOW, 70.6f, "001"},  {G::LOW, 70.8f, "000"},  {G::MEDIUM, 20.0f, "100"}, {G::MEDIUM, 20.2f, "010"},
    };
    switcher({"Props_LOD0", "Props_LOD1", "Props_LOD2"});
    for (const Row& row : rows) {
        User::Instance().settings.graphicsSetting = row.setting;
        EXPECT_EQ(shown(row.distance_m), row.shown) << static_cast<int>(row.setting) << " at " << row.distance_m << " m";
    }
}

TEST_F(DetailSwitcher, MissingLevelsAndCameraAndNamesWithSeveralTags) {
    User::Instance().settings.graphicsSetting = Settings::GraphicsSetting::HIGH;
    {
        // Two levels: past distance1 nothing is shown.
        switcher({"Mill_LOD0", "Mill_LOD1"});
        EXPECT_EQ(shown(10.0f), "10");
        EXPECT_EQ(shown(30.0f), "01");
        EXPECT_EQ(shown(50.0f), "00");
    }
    levels.clear();
    engine().createObject("Loose").addComponent<CustomLODSystem>();  // no children: stops, harmlessly
    engine().runFrame();
    {
        // One child that is both levels 0 and 1, and a camera named the other way.
        auto& root = engine().createObject("Both");
        auto& child = engine().createObject("Crane_LOD0_LOD1", &root);
        camera->setName("Main Camera");
        auto& c = root.addComponent<CustomLODSystem>();
        camera->transform().setPosition({30.0f, 0.0f, 0.0f});
        engine().runFrame();
        EXPECT_EQ(c.lod0.get(), &child);
        EXPECT_EQ(c.lod1.get(), &child);
        EXPECT_EQ(c.camera.get(), camera);
        // Level 1 shows, so the one object that is level 0 as well ends up on.
        EXPECT_TRUE(child.activeSelf());
    }
}

}  // namespace
