// Scroll views: a fling that slows down and stops, edges, positions, and the snapping list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SnapScrollList.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using testsupport::UiFixture;

class ScrollFixture : public UiFixture {
protected:
    ScrollFixture() {
        auto& canvas = makeCanvas();
        auto& viewport = makeImage(canvas.object(), "Viewport", glm::vec2(0.5f), glm::vec2(0.0f), {400, 500});
        viewport.object().addComponent<engine::RectMask>();
        view = &viewport.object().addComponent<engine::ScrollView>();
        // Content five entries of 100 tall plus 200 of padding at each end: 900 tall, its top at the viewport's top.
        content = &makeRect(viewport.object(), "Content", glm::vec2(0.5f, 1.0f), glm::vec2(0.0f), {400, 900});
        content->setPivot({0.5f, 1.0f});
        content->setAnchoredPosition(glm::vec2(0.0f));
        view->setContent(content);
        ui.layout(engine());
    }
    engine::ScrollView* view = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollFixture, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-5f);
    view->setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f);  // scrolled by content - view
    view->setVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST_F(ScrollFixture, AFlingSlowsDownAndStops) {
    // Drag upward quickly over four frames, then let go.
    glm::vec2 finger(960, 440);
    ui.pointerDown(engine(), 0, finger);
    for (int i = 0; i < 4; ++i) {
        finger.y += 10.0f;
        ui.pointerMove(engine(), 0, finger);
        engine().runFrame();
    }
    EXPECT_TRUE(view->isDragging());
    ui.pointerUp(engine(), 0, finger);
    EXPECT_FALSE(view->isDragging());
    const float released = view->velocity().y;
    EXPECT_GT(released, 150.0f);  // 10 px per 0.02 s frame is 500 per second, smoothed

    std::vector<float> speeds;
    float lastY = content->anchoredPosition().y;
    bool moved = false;
    for (int i = 0; i < 400 && view->velocity().y != 0.0f; ++i) {
        engine().runFrame();
        speeds.push_back(view->velocity().y);
        moved = moved || content->anchoredPosition().y > lastY;
        lastY = content->anchoredPosition().y;
    }
    EXPECT_TRUE(moved);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(std::abs(speeds[i]), std::abs(speeds[i - 1]) + 1e-3f);
    EXPECT_EQ(view->velocity().y, 0.0f);
    // After one second a free fling keeps 13.5 % of its speed.
    ASSERT_GT(speeds.size(), 51u);
    EXPECT_NEAR(speeds[49] / speeds[0], std::pow(0.135f, 0.98f), 0.01f);
    const float restY = content->anchoredPosition().y;
    engine().runFrames(5);
    EXPECT_EQ(content->anchoredPosition().y, restY);
    EXPECT_LE(restY, 400.0f + 1e-3f);
}

TEST_F(ScrollFixture, ClampedContentNeverPassesItsEdgesAndTurnedOffScrollingDoesNotMove) {
    view->movementType = engine::ScrollView::MovementType::Clamped;
    ui.pointerDown(engine(), 0, {960, 540});
    ui.pointerMove(engine(), 0, {960, 400});  // pulls the content down past its top
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-5f);
    ui.pointerMove(engine(), 0, {960, 540 + 1000});
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-5f);
    ui.pointerUp(engine(), 0, {960, 540 + 1000});

    view->vertical = false;
    view->setVelocity({0, 0});
    const float y = content->anchoredPosition().y;
    ui.pointerDown(engine(), 0, {960, 540});
    ui.pointerMove(engine(), 0, {960, 400});
    ui.pointerUp(engine(), 0, {960, 400});
    engine().runFrames(3);
    EXPECT_EQ(content->anchoredPosition().y, y);
}

TEST_F(ScrollFixture, ElasticContentSpringsBackInsideItsEdges) {
    ui.pointerDown(engine(), 0, {960, 540});
    ui.pointerMove(engine(), 0, {960, 340});  // 200 down past the top
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);  // the rubber band gives less than the finger moved
    ui.pointerUp(engine(), 0, {960, 340});
    engine().runFrames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollFixture, SnappingListSettlesOnTheNearestEntryAndReportsEachChangeOnce) {
    auto& list = view->object().addComponent<engine::SnapScrollList>();
    list.entryCount = 5;
    std::vector<int> changes;
    list.onEntryChanged.addListener([&](int i) { changes.push_back(i); });

    // With five entries the share is 0.25: 0.625 rounds to entry 2 (1.5 to even), 0.875 to entry 0.
    EXPECT_EQ(list.entryAt(0.625f), 2);
    EXPECT_EQ(list.entryAt(0.875f), 0);
    EXPECT_EQ(list.entryAt(-0.3f), 4);

    view->setVerticalNormalizedPosition(0.43f);  // between entries 2 (0.5) and 3 (0.25), nearer 2
    engine().runFrames(40);
    EXPECT_EQ(list.currentEntry(), 2);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // A release with a fast fling runs on until it is slow, then snaps.
    view->setVelocity({0.0f, 600.0f});
    engine().runFrames(200);
    EXPECT_EQ(view->velocity().y, 0.0f);
    const float y = view->verticalNormalizedPosition();
    EXPECT_NEAR(y, 1.0f - 0.25f * static_cast<float>(list.currentEntry()), 1e-3f);
    EXPECT_GT(list.currentEntry(), 2);

    list.scrollTo(1);
    engine().runFrames(40);
    EXPECT_EQ(list.currentEntry(), 1);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.75f, 1e-3f);
}

}  // namespace
