// The interface drawn by the GL renderer, checked by pixels: a button's colour, text inside its
// rectangle, masked bars (rect mask, stencil mask and its inverse) and a world-space label.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "gl/engine/render/GlSceneFixture.h"

namespace {

class UiScreenshotTest : public testsupport::GlSceneFixture {
protected:
    void SetUp() override {
        GlSceneFixture::SetUp();
        if (IsSkipped()) return;
        engine().addSystem(ui);
    }
    void TearDown() override {
        if (engine_) engine().removeSystem(ui);
        GlSceneFixture::TearDown();
    }
    // A canvas whose units are screen pixels.
    engine::SceneObject& pixelCanvas() {
        auto& o = engine().createObject("Canvas");
        o.addComponent<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        return o;
    }
    engine::UiImage& image(engine::SceneObject& parent, const char* name, glm::vec2 centre, glm::vec2 size,
                           glm::vec4 colour) {
        auto& o = engine().createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.place(glm::vec2(0.0f), glm::vec2(0.5f), centre, size);
        auto& i = o.addComponent<engine::UiImage>();
        i.colour = colour;
        return i;
    }
    // The pixel at (x, y) counted from the bottom-left, as the interface counts.
    static glm::vec4 at(const engine::Image& shot, int x, int y) {
        return glm::vec4(shot.pixel(x, shot.height - 1 - y)) / 255.0f;
    }

    engine::UiSystem ui;
};

// An image drawn only where its mask did not draw: the stencil test of its material's copy inverted.
class CutOutImage : public engine::UiImage {
public:
    std::shared_ptr<const engine::UiMaterial> materialForRendering() const override {
        auto copy = std::make_shared<engine::UiMaterial>(*engine::UiImage::materialForRendering());
        copy->setInt("_StencilComp", static_cast<int>(engine::StencilCompare::NotEqual));
        return copy;
    }
};

TEST_F(UiScreenshotTest, ButtonColourAndTextInsideItsRectangle) {
    auto& canvas = pixelCanvas();
    auto& button = image(canvas, "Button", {400, 360}, {320, 120}, {0.1f, 0.6f, 0.9f, 1.0f});
    button.object().addComponent<engine::Button>();
    auto& label = engine().createObject("Label", &canvas);
    label.addComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.5f), {900, 360}, {300, 100});
    auto& text = label.addComponent<engine::Text>();
    text.style.fontSize = 48.0f;
    text.style.alignment = engine::TextAnchor::MiddleCenter;
    text.setText("Start Race");
    const engine::Image shot = render();
    ASSERT_FALSE(shot.empty());

    const glm::vec4 c = at(shot, 400, 360);
    EXPECT_NEAR(c.x, 0.1f, 0.03f);
    EXPECT_NEAR(c.y, 0.6f, 0.03f);
    EXPECT_NEAR(c.z, 0.9f, 0.03f);
    EXPECT_LT(at(shot, 400 + 170, 360).z, 0.1f);  // just right of the button: background

    if (!engine::Font::defaultFont()->hasOutlines()) GTEST_SKIP() << "DejaVu Sans not installed";
    int inside = 0, outside = 0;
    for (int y = 250; y < 470; ++y)
        for (int x = 700; x < 1100; ++x) {
            if (at(shot, x, y).x < 0.5f) continue;
            const bool in = x >= 750 && x < 1050 && y >= 310 && y < 410;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiScreenshotTest, MaskedBarsColourOnlyTheirVisiblePart) {
    auto& canvas = pixelCanvas();
    // Rect mask: the mask covers the left half of the red bar.
    auto& rectMask = engine().createObject("RectMaskBar", &canvas);
    rectMask.addComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.5f), {500, 500}, {200, 40});
    rectMask.addComponent<engine::RectMask>();
    image(rectMask, "Fill", {200, 20}, {400, 40}, {1, 0, 0, 1});  // centred on the mask's right edge
    // Stencil mask: an invisible shape over the bar's left half; a green cut-out fills the rest.
    auto& shape = image(canvas, "StencilBar", {500, 300}, {200, 40}, {1, 1, 1, 1});
    shape.object().addComponent<engine::Mask>().showMaskGraphic = false;
    image(shape.object(), "Fill", {200, 20}, {400, 40}, {1, 0, 0, 1});
    auto& cut = engine().createObject("CutOut", &shape.object());
    cut.addComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.5f), {200, 20}, {400, 40});
    cut.addComponent<CutOutImage>().colour = {0, 1, 0, 1};
    const engine::Image shot = render();
    ASSERT_FALSE(shot.empty());

    // The bars span x 400..800: red on 400..600 only.
    const glm::vec4 leftRect = at(shot, 450, 500), rightRect = at(shot, 750, 500);
    EXPECT_GT(leftRect.x, 0.9f);
    EXPECT_LT(rightRect.x, 0.1f);
    const glm::vec4 leftStencil = at(shot, 450, 300), rightStencil = at(shot, 750, 300);
    EXPECT_GT(leftStencil.x, 0.9f);
    EXPECT_LT(leftStencil.y, 0.1f);
    EXPECT_LT(rightStencil.x, 0.1f);
    EXPECT_GT(rightStencil.y, 0.9f);  // the cut-out shows where the mask is not
    EXPECT_LT(at(shot, 500, 360).x + at(shot, 500, 360).y, 0.1f);  // outside everything
}

TEST_F(UiScreenshotTest, WorldSpaceLabelFacesTheCamera) {
    auto& cam = engine().createObject("MainCamera");
    cam.transform().setPosition({0, 0, -5});
    cam.addComponent<engine::Camera>().background = {0, 0, 0, 1};
    auto& label = engine().createObject("Label");
    auto& canvas = label.addComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    label.getComponent<engine::RectTransform>()->place(glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {200, 50});
    label.transform().setLocalScale(glm::vec3(0.01f));  // 2 m by 0.5 m
    // Yellow plate with a red end on its left: a mirrored label would show red on the right.
    auto& plate = engine().createObject("Plate", &label);
    plate.addComponent<engine::RectTransform>().stretch();
    plate.addComponent<engine::UiImage>().colour = {1, 1, 0, 1};
    auto& end = engine().createObject("LeftEnd", &label);
    end.addComponent<engine::RectTransform>().place({0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {40, 50});
    end.addComponent<engine::UiImage>().colour = {1, 0, 0, 1};
    const engine::Image shot = render();
    ASSERT_FALSE(shot.empty());

    const int w = shot.width, h = shot.height;
    const glm::vec4 middle = at(shot, w / 2, h / 2);
    EXPECT_GT(middle.x, 0.9f);
    EXPECT_GT(middle.y, 0.9f);
    // Where the label's ends land on screen, through the camera.
    const auto* camera = engine::Camera::main(engine());
    const auto left = camera->worldToScreenPoint({-0.9f, 0, 0}, {w, h});
    const auto right = camera->worldToScreenPoint({0.9f, 0, 0}, {w, h});
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->x, right->x);
    const glm::vec4 l = at(shot, static_cast<int>(left->x), static_cast<int>(left->y));
    const glm::vec4 r = at(shot, static_cast<int>(right->x), static_cast<int>(right->y));
    EXPECT_GT(l.x, 0.9f);
    EXPECT_LT(l.y, 0.1f);
    EXPECT_GT(r.y, 0.9f);
}

}  // namespace
