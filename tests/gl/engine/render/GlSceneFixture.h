// A window, a GL renderer and a headless-timed engine with the renderer's reference scene;
// the test is skipped when no display can be opened, and fails instead when TILTRALLY_GL_REQUIRED
// is set (CI sets it), so a broken display set-up cannot pass as green.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/gl/SdlWindow.h"

namespace testsupport {

class GlSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            engine::WindowSettings settings;
            settings.vSync = false;
            settings.resizable = false;
            window_ = std::make_unique<engine::SdlWindow>(settings);
        } catch (const engine::WindowError& e) {
            const char* required = std::getenv("TILTRALLY_GL_REQUIRED");
            if (required && *required && std::string(required) != "0") FAIL() << "no display: " << e.what();
            GTEST_SKIP() << "no display: " << e.what();
        }
        renderer_ = std::make_unique<engine::GlRenderer>(*window_);
        renderer_->setTargetFrameRate(0);
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->addSystem(*renderer_);
    }
    void TearDown() override {
        engine_.reset();
        renderer_.reset();
        window_.reset();
        engine::RenderSettings::reset();
    }

    engine::Engine& engine() { return *engine_; }
    engine::GlRenderer& renderer() { return *renderer_; }

    // Runs `frames` frames and returns a copy of the last one.
    engine::Image render(int frames = 3) {
        for (int i = 0; i < frames - 1; ++i) engine_->runFrame();
        renderer_->requestCapture();
        engine_->runFrame();
        auto image = renderer_->takeCapture();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        // TILTRALLY_TEST_SHOTS=dir keeps the pictures for a look by eye.
        // A parameterised test's name holds a '/', which must not become a folder.
        if (const char* dir = std::getenv("TILTRALLY_TEST_SHOTS")) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            image->writePng(std::string(dir) + "/" + name + "_" + std::to_string(shot_++) + ".png");
        }
        return *image;
    }

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::unique_ptr<engine::Engine> engine_;
    int shot_ = 0;
};

}  // namespace testsupport
