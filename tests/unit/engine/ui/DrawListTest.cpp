// The interface draw list: batching, colours, exact rect-mask clipping, and stencil materials
// for masks and for an inverted (cut-out) mask.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using testsupport::UiFixture;

// An image drawn everywhere except where the mask around it drew: a modified copy of the
// material it would otherwise use.
class CutOutImage : public engine::UiImage {
public:
    // Starts from the material the base class would use, which inside a mask already carries the
    // stencil reference, and changes only the comparison. Each call makes a new copy, so the
    // material the base class returned stays as it was.
    std::shared_ptr<const engine::UiMaterial> materialForRendering() const override {
        auto copy = std::make_shared<engine::UiMaterial>(*engine::UiImage::materialForRendering());
        copy->setInt("_StencilComp", static_cast<int>(engine::StencilCompare::NotEqual));
        return copy;
    }
};

TEST_F(UiFixture, PlainImagesAndTextShareOneBatch) {
    auto& canvas = makeCanvas();
    makeImage(canvas.object(), "Panel", glm::vec2(0.5f), glm::vec2(0.0f), {400, 200}, {0.2f, 0.4f, 0.6f, 1.0f});
    auto& label = makeRect(canvas.object(), "Label", glm::vec2(0.5f), glm::vec2(0.0f), {400, 200});
    label.object().addComponent<engine::Text>().setText("GO!");
    makeImage(canvas.object(), "Badge", glm::vec2(0.0f), glm::vec2(50.0f), {100, 100});
    const auto& list = ui.buildDrawList(engine());
    // Images and text must share texture and material state. If the text needed its own, the order
    // Panel, Label, Badge would split into three batches.
    EXPECT_EQ(list.batches.size(), 1u);
    // Panel is drawn first, so the first vertex carries its colour: 0.2, 0.4 and 0.6 times 255
    // give 51, 102 and 153.
    EXPECT_EQ(list.vertices.front().colour, glm::u8vec4(51, 102, 153, 255));
    EXPECT_EQ(list.screen, glm::ivec2(1920, 1080));
}

TEST_F(UiFixture, RectMaskShowsOnlyTheFilledPartOfABar) {
    // A bar whose mask slides left: the fill stays put and half of it shows.
    auto& canvas = makeCanvas();
    // Centred on (600, 500), the mask and its fill both start out spanning x 400 to 800 and y 480
    // to 520.
    auto& mask = makeRect(canvas.object(), "Mask", glm::vec2(0.0f), glm::vec2(600.0f, 500.0f), {400, 40});
    mask.object().addComponent<engine::RectMask>();
    auto& fill = makeImage(mask.object(), "Fill", glm::vec2(0.5f), glm::vec2(0.0f), {400, 40}, {1, 0, 0, 1});
    // Layout has to run first, because the positions read below are only set by it.
    ui.layout(engine());
    const glm::vec3 fillWorld = fill.transform().position();
    const glm::vec3 local = mask.transform().localPosition();
    mask.transform().setLocalPosition(local - glm::vec3(200.0f, 0.0f, 0.0f));
    // The fill moved along with its parent, so its world position is put back. The mask now spans
    // x 200 to 600 and the fill 400 to 800, which leaves 400 to 600 visible.
    fill.transform().setPosition(fillWorld);

    const auto& list = ui.buildDrawList(engine());
    ASSERT_EQ(list.quadCount(), 1u);
    const auto& v = list.vertices;
    EXPECT_NEAR(v[0].position.x, 400.0f, 1e-3f);  // the bar's left end
    EXPECT_NEAR(v[2].position.x, 600.0f, 1e-3f);  // half way along it
    EXPECT_NEAR(v[0].position.y, 480.0f, 1e-3f);
    EXPECT_NEAR(v[2].position.y, 520.0f, 1e-3f);
    // The quad's own corners were cut to the mask, so no scissor state is needed that could split
    // a batch.
    EXPECT_FALSE(list.batches[0].scissor);
}

TEST_F(UiFixture, StencilMasksMarkThenTestThenUnmark) {
    auto& canvas = makeCanvas();
    auto& shape = makeImage(canvas.object(), "Shape", glm::vec2(0.5f), glm::vec2(0.0f), {200, 200});
    // With its graphic hidden, the mask still draws its shape into the stencil but writes no
    // colour.
    shape.object().addComponent<engine::Mask>().showMaskGraphic = false;
    makeImage(shape.object(), "Inside", glm::vec2(0.5f), glm::vec2(0.0f), {400, 400});
    auto& cut = makeRect(shape.object(), "CutOut", glm::vec2(0.5f), glm::vec2(0.0f), {400, 400});
    cut.object().addComponent<CutOutImage>();
    makeImage(canvas.object(), "After", glm::vec2(0.5f), glm::vec2(0.0f), {10, 10});

    const auto& list = ui.buildDrawList(engine());
    // In drawing order: Shape marks, Inside, CutOut, Shape unmarks, After. The unmark has to
    // follow all children of the mask.
    ASSERT_EQ(list.batches.size(), 5u);
    const auto& mark = list.batches[0].stencil;
    EXPECT_EQ(mark.compare, engine::StencilCompare::Always);
    // Raises the stencil from 0 to 1 under the shape, which is the value the children compare
    // with.
    EXPECT_EQ(mark.pass, engine::StencilOp::IncrementSaturate);
    EXPECT_FALSE(mark.colourWrite);
    const auto& inside = list.batches[1].stencil;
    EXPECT_EQ(inside.compare, engine::StencilCompare::Equal);
    EXPECT_EQ(inside.ref, 1);
    // The reference is the same as for Inside but the test is reversed, so the 400 x 400 image
    // shows only outside the 200 x 200 shape.
    EXPECT_EQ(list.batches[2].stencil.compare, engine::StencilCompare::NotEqual);
    EXPECT_EQ(list.batches[2].stencil.ref, 1);
    const auto& unmark = list.batches[3].stencil;
    // Brings the stencil back to 0, so that the mark does not affect later masks.
    EXPECT_EQ(unmark.pass, engine::StencilOp::DecrementSaturate);
    EXPECT_FALSE(unmark.colourWrite);
    EXPECT_EQ(list.batches[4].stencil.compare, engine::StencilCompare::Disabled);
    // The base material is shared and untouched; masking works on copies.
    EXPECT_TRUE(engine::UiMaterial::defaultMaterial()->ints.empty());
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesIntoVertexColours) {
    auto& canvas = makeCanvas();
    auto& group = canvas.object().addComponent<engine::CanvasGroup>();
    auto& img = makeImage(canvas.object(), "Img", glm::vec2(0.5f), glm::vec2(0.0f), {10, 10}, {1, 1, 1, 0.5f});
    img.setTint({0.5f, 1, 1, 1});
    // Set after the image was made and tinted; the value counts when the list is built.
    group.alpha = 0.5f;
    const auto& list = ui.buildDrawList(engine());
    ASSERT_EQ(list.quadCount(), 1u);
    // Image colour, tint and group alpha multiply. Red is 1 x 0.5, or 127.5, rounded to 128. Alpha
    // is 0.5 x 1 x 0.5 = 0.25, or 63.75, rounded to 64. The group leaves the colour channels
    // alone.
    EXPECT_EQ(list.vertices[0].colour, glm::u8vec4(128, 255, 255, 64));
}

}  // namespace
