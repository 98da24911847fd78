// A drawn engine for the pictures of the game's own screens: a data folder of the test's own, a
// fresh player record and menu choices, and the interface system that lays the screens out and
// takes their taps. Subclasses add what their screens need (content, physics) in SetUp and take
// it down before calling TearDown.
#pragma once

#include <glm/glm.hpp>

#include "core/MenuSettings.h"
#include "core/User.h"
#include "engine/render/Image.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "gl/engine/render/GlSceneFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace testsupport {

class GlMenuFixture : public GlSceneFixture {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        if (IsSkipped()) return;
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();
        MenuSettings::DiscardInstance();
        engine().addSystem(ui);
    }
    void TearDown() override {
        if (engine_) engine().removeSystem(ui);
        GlSceneFixture::TearDown();
        User::DiscardInstance();
        MenuSettings::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }
    // The picture's colour at (x, y) counted from the bottom-left, as the interface places things.
    static glm::vec4 at(const engine::Image& shot, int x, int y) {
        return glm::vec4(shot.pixel(x, shot.height - 1 - y)) / 255.0f;
    }
    // Pixels brighter than `level` in every channel inside [x0, x1) x [y0, y1) (bottom-left origin):
    // white text or a light plate where the screen should show one.
    static int bright(const engine::Image& shot, int x0, int y0, int x1, int y1, float level = 0.9f) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::vec4 c = at(shot, x, y);
                n += c.x > level && c.y > level && c.z > level ? 1 : 0;
            }
        return n;
    }

    storage_test::TempFolder data_;
    engine::UiSystem ui;
};

}  // namespace testsupport
