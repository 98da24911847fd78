// Hit testing through anchors, pivots, rotation, nested and sorted canvases, and the canvas scaler.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using testsupport::UiFixture;

TEST_F(UiFixture, AnchorsPlaceRectanglesAtTheCornersOfTheirParent) {
    auto& canvas = makeCanvas();
    // A panel in the top-right corner, 400 x 300, and a stretched child inset by 10 on every side.
    auto& panel = makeImage(canvas.object(), "Panel", glm::vec2(1.0f), glm::vec2(-200.0f, -150.0f), {400, 300});
    auto& inner = makeImage(panel.object(), "Inner", glm::vec2(0.5f), glm::vec2(0.0f), {10, 10});
    inner.rectTransform().stretch(glm::vec2(10.0f), glm::vec2(10.0f));
    auto& corner = makeImage(inner.object(), "Corner", glm::vec2(0.0f), glm::vec2(25.0f), {50, 50});

    struct Case {
        glm::vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{1919, 1079}, "Panel"},   // inside the panel, outside the inset
        {{1525, 1075}, "Panel"},
        {{1600, 900}, "Inner"},
        {{1530, 790}, "Corner"},  // panel spans 1520..1920 x 780..1080; inner from 1530, 790
        {{1579, 839}, "Corner"},
        {{1581, 841}, "Inner"},
        {{1519, 900}, "-"},
        {{100, 100}, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitName(c.point), c.expected) << c.point.x << ", " << c.point.y;

    // The rectangle reports the same corners.
    const auto corners = corner.rectTransform().worldCorners();
    EXPECT_NEAR(corners[0].x, 1530.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 840.0f, 1e-3f);
}

TEST_F(UiFixture, RotatedElementsAreHitInsideTheirTurnedRectangleOnly) {
    auto& canvas = makeCanvas();
    auto& bar = makeImage(canvas.object(), "Bar", glm::vec2(0.5f), glm::vec2(0.0f), {400, 40});
    bar.rectTransform().setLocalRotationDegrees(90.0f);
    EXPECT_EQ(hitName({960, 540 + 190}), "Bar");  // along the turned length
    EXPECT_EQ(hitName({960 + 190, 540}), "-");     // where it lay before turning
}

TEST_F(UiFixture, LaterSiblingsAndHigherCanvasesAreInFront) {
    auto& low = makeCanvas("Low", 0);
    auto& high = makeCanvas("High", 5);
    makeImage(high.object(), "HighPanel", glm::vec2(0.5f), glm::vec2(0.0f), {100, 100});
    makeImage(low.object(), "A", glm::vec2(0.5f), glm::vec2(0.0f), {400, 400});
    auto& b = makeImage(low.object(), "B", glm::vec2(0.5f), glm::vec2(100.0f, 0.0f), {400, 400});
    EXPECT_EQ(hitName({960, 540}), "HighPanel");
    EXPECT_EQ(hitName({1000, 540}) , "HighPanel");
    EXPECT_EQ(hitName({1100, 540}), "B");
    EXPECT_EQ(hitName({800, 540}), "A");

    // Moving B before A in the sibling order puts A in front where they overlap.
    b.object().setSiblingIndex(0);
    EXPECT_EQ(hitName({1100, 540}), "A");
    // A nested canvas that overrides sorting comes out in front of a higher root canvas.
    auto& nested = engine().createObject("Nested", &low.object());
    auto& nc = nested.addComponent<engine::Canvas>();
    nested.getComponent<engine::RectTransform>()->stretch();
    nc.overrideSorting = true;
    nc.sortingOrder = 10;
    makeImage(nested, "Popup", glm::vec2(0.5f), glm::vec2(0.0f), {50, 50});
    EXPECT_EQ(hitName({960, 540}), "Popup");
    // Without overriding it belongs to its parent canvas again, behind the high one.
    nc.overrideSorting = false;
    EXPECT_EQ(hitName({960, 540}), "HighPanel");
}

TEST_F(UiFixture, InactiveDisabledAndNonTargetElementsAreNotHit) {
    auto& canvas = makeCanvas();
    auto& back = makeImage(canvas.object(), "Back", glm::vec2(0.5f), glm::vec2(0.0f), {400, 400});
    auto& front = makeImage(canvas.object(), "Front", glm::vec2(0.5f), glm::vec2(0.0f), {100, 100});
    EXPECT_EQ(hitName({960, 540}), "Front");
    front.object().setActive(false);
    EXPECT_EQ(hitName({960, 540}), "Back");
    front.object().setActive(true);
    front.setEnabled(false);
    EXPECT_EQ(hitName({960, 540}), "Back");
    front.setEnabled(true);
    front.raycastTarget = false;
    EXPECT_EQ(hitName({960, 540}), "Back");
    canvas.object().setActive(false);
    EXPECT_EQ(hitName({960, 540}), "-");
    (void)back;
}

TEST_F(UiFixture, MasksClipHitsToTheirRectangle) {
    auto& canvas = makeCanvas();
    for (bool stencil : {false, true}) {
        auto& viewport = makeImage(canvas.object(), "Viewport", glm::vec2(0.5f), glm::vec2(0.0f), {200, 200});
        if (stencil)
            viewport.object().addComponent<engine::Mask>();
        else
            viewport.object().addComponent<engine::RectMask>();
        viewport.raycastTarget = false;
        makeImage(viewport.object(), "Content", glm::vec2(0.5f), glm::vec2(0.0f), {1000, 200});
        EXPECT_EQ(hitName({960 + 50, 540}), "Content") << stencil;
        EXPECT_EQ(hitName({960 + 300, 540}), "-") << stencil;
        viewport.object().setActive(false);
    }
}

TEST_F(UiFixture, CanvasScalerKeepsTheLayoutOnOtherLandscapeScreens) {
    auto& canvas = makeCanvas();
    canvas.matchWidthOrHeight = 1.0f;  // match height
    makeImage(canvas.object(), "TopRight", glm::vec2(1.0f), glm::vec2(-50.0f), {100, 100});
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    for (const Case c : {Case{{1280, 720}, 720.0f / 1080.0f}, Case{{2400, 1080}, 1.0f}, Case{{3840, 2160}, 2.0f}}) {
        ui.setScreenSize(c.screen);
        ui.layout(engine());
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        // The button stays a fixed share of the height, in the top-right corner of every screen.
        const glm::vec2 inside = glm::vec2(c.screen) - glm::vec2(99.0f * c.scale);
        EXPECT_EQ(hitName(inside), "TopRight") << c.screen.x;
        EXPECT_EQ(hitName(glm::vec2(c.screen) - glm::vec2(101.0f * c.scale)), "-") << c.screen.x;
    }
    // Match 0.5 on a wide screen blends the ratios in log space: sqrt(2 x 1) for a 3840 x 1080 screen.
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.scaleFactorFor({3840, 1080}), std::sqrt(2.0f), 1e-4f);
}

TEST_F(UiFixture, DirectTransformMovesCarryIntoTheAnchoredPosition) {
    auto& canvas = makeCanvas();
    auto& mask = makeRect(canvas.object(), "Mask", glm::vec2(0.0f), glm::vec2(300.0f, 100.0f), {200, 50});
    ui.layout(engine());
    const glm::vec3 local = mask.transform().localPosition();
    mask.transform().setLocalPosition(local - glm::vec3(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(mask.anchoredPosition(), glm::vec2(250.0f, 100.0f));
    ui.layout(engine());  // the layout keeps the moved place
    EXPECT_NEAR(mask.worldCorners()[0].x, 150.0f, 1e-3f);
}

// The parent's rectangle is kept between look-ups; every change of which rectangle the parent
// carries, or of the parent itself, must show at the next one.
TEST_F(UiFixture, ARectangleFollowsWhatItsParentCarries) {
    auto& canvas = makeCanvas();
    auto& holder = engine().createObject("Holder", &canvas.object());  // no rectangle yet
    auto& child = makeRect(holder, "Child", glm::vec2(0.5f), glm::vec2(0.0f), {10, 10});
    EXPECT_EQ(child.parentRect(), nullptr);
    auto& first = holder.addComponent<engine::RectTransform>();
    EXPECT_EQ(child.parentRect(), &first);
    auto& other = makeRect(canvas.object(), "Other", glm::vec2(0.5f), glm::vec2(0.0f), {20, 20});
    child.object().setParent(&other.object());
    EXPECT_EQ(child.parentRect(), &other);
    child.object().setParent(&holder);
    EXPECT_EQ(child.parentRect(), &first);
    first.destroy();  // gone for look-ups at once
    EXPECT_EQ(child.parentRect(), nullptr);
    engine().runFrame();
    auto& second = holder.addComponent<engine::RectTransform>();
    EXPECT_EQ(child.parentRect(), &second);
}

}  // namespace
