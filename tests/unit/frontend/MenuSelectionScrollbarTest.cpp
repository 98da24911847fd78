// The menu list on a pool of five: rounding of positions to entries, fling and snap, clamping
// at the ends (also while held), tap-to-scroll then confirm, instant views, running texts.
#include "engine/ui/ScrollView.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

// Fills a list that has five pooled rows, then moves it by setting the scroll view's position and
// velocity, by pointer events or by taps. Position 1 is the first entry and each further entry
// lies 0.25 lower, whatever number of rows is filled. The callbacks set in SetUp() record
// scrolling choices in changes and confirmed entries in confirms, which the tests compare with the
// tapped entry. Each test calls fill() before anything else.
class MenuSelectionScrollbarTest : public MenuFixture {
protected:
    void SetUp() override {
        open(5);
        list().SetCallbacks([this](int i, const std::string& id) { changes.emplace_back(i, id); }, nullptr,
                            [this](int i, const std::string& id) { confirms.emplace_back(i, id); }, nullptr);
    }
    // Missing texts are padded with "E0", "E1" and so on, and the ids are "id0", "id1", so a test
    // can tap by text and compare by id.
    void fill(int n, int start, bool instant, std::vector<std::string> texts = {}) {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            if (static_cast<int>(texts.size()) <= i) texts.push_back("E" + std::to_string(i));
            ids.push_back("id" + std::to_string(i));
        }
        list().FillContent(MenuPipelineViews::LAP_SELECTION, {"List"}, "OK", texts, ids, std::vector<bool>(n, false), start,
                           instant);
        frames(2);
        // Cleared only after the frames, so that changes reported while the list settles on its
        // start entry do not count. The record of confirms is not cleared.
        changes.clear();
    }
    engine::ScrollView& scroll() { return *list()._scrollbar.get(); }
    std::vector<std::pair<int, std::string>> changes, confirms;
};

TEST_F(MenuSelectionScrollbarTest, PositionsRoundToEntriesHalfToEven) {
    fill(5, 0, false);
    EXPECT_FLOAT_EQ(list().CalculateShareOfOneContentElement(), 0.25f);
    // The entry is (1 - position) / 0.25, with halves going to the even number: 0.625 gives 1.5
    // and so 2, 0.875 gives 0.5 and so 0, and 0.3 gives 2.8 and so 3.
    for (const auto& [position, entry] : std::vector<std::pair<float, int>>{{0.625f, 2}, {0.875f, 0}, {1.0f, 0}, {0.0f, 4}, {0.3f, 3}}) {
        SCOPED_TRACE(position);
        // A release still moving: the list takes the scroll view's position as it is.
        scroll().setNormalizedPosition({1.0f, position});
        scroll().setVelocity({0.0f, 50.0f});
        frames(1);
        EXPECT_EQ(list().GetCurrentIndex(), entry);
    }
}

TEST_F(MenuSelectionScrollbarTest, AFlingRunsOnUntilSlowThenSnapsToTheNearestEntry) {
    fill(5, 0, false);
    scroll().setNormalizedPosition({1.0f, 0.6f});
    scroll().setVelocity({0.0f, 2000.0f});
    frames(1);
    EXPECT_EQ(list().LastScrollingMode(), MenuSelectionScrollbar::ScrollingMode::DECELERATING_AFTER_SCROLLING);
    EXPECT_GT(glm::length(scroll().velocity()), 80.0f);  // fast: left to run
    // A speed of 70 is below the 80 checked above, so the list ends the fling itself instead of
    // letting it run out.
    scroll().setVelocity({0.0f, 70.0f});
    frames(1);
    EXPECT_EQ(glm::length(scroll().velocity()), 0.0f);  // slow: stopped
    // Taken after the stopping frame, because the next frame is the first to move the list towards
    // the entry.
    const float before = scroll().verticalNormalizedPosition();
    const int target = list().GetCurrentIndex();
    frames(1);
    EXPECT_EQ(list().LastScrollingMode(), MenuSelectionScrollbar::ScrollingMode::NOT_SCROLLING);
    // One frame of 0.02 s moves 0.02 x 0.4 x 30 = 24 % of the way.
    const float wanted = 1.0f - 0.25f * static_cast<float>(target);
    EXPECT_NEAR(scroll().verticalNormalizedPosition(), before + (wanted - before) * 0.24f, 1e-4f);
    // At 24 % of the remaining way per frame, 10 frames leave about 6 % and 200 leave practically
    // nothing.
    frames(200);
    EXPECT_NEAR(scroll().verticalNormalizedPosition(), wanted, 1e-3f);
}

TEST_F(MenuSelectionScrollbarTest, DraggingPastTheEndsClampsAtOnceEvenWhileHeld) {
    fill(3, 0, false);  // positions 1 (first) to 0.5 (third)
    auto& viewport = *list()._viewPortRect.get();
    const glm::vec2 p = UiPress::pointOf(viewport);
    ui.pointerDown(engine(), 1, p);
    for (int i = 1; i <= 10; ++i) {
        // Offsets are measured from the starting point p, not from the last move, so the finger
        // ends 300 px down here and 1200 px up in the loop below.
        ui.pointerMove(engine(), 1, p + glm::vec2(0.0f, -30.0f * i));  // pulls the list down past its top
        frames(1);
    }
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1.0f);
    for (int i = 1; i <= 40; ++i) {
        ui.pointerMove(engine(), 1, p + glm::vec2(0.0f, 30.0f * i));  // and up past the third entry
        frames(1);
    }
    // The third entry sits at 1 - 2 x 0.25. The two unfilled rows still count for the step, so the
    // list could run on to 0 without the clamp.
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 0.5f);
    ui.pointerUp(engine(), 1, p + glm::vec2(0.0f, 1200.0f));
    frames(100);
    EXPECT_EQ(list().GetCurrentIndex(), 2);
    EXPECT_TRUE(confirms.empty());  // a drag is not a tap
}

TEST_F(MenuSelectionScrollbarTest, ATapScrollsToAnEntryAndASecondTapConfirmsIt) {
    fill(4, 0, false);
    ASSERT_TRUE(tap("E2"));
    EXPECT_TRUE(confirms.empty());
    // Going from entry 0 to entry 2 reports one change, with none for the entry passed on the way.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(2, std::string("id2")));
    EXPECT_EQ(list().GetCurrentIndex(), 2);
    ASSERT_TRUE(tap("E2"));
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0], std::make_pair(2, std::string("id2")));
}

TEST_F(MenuSelectionScrollbarTest, InstantViewsConfirmTheTappedEntryAtOnceAndDoNotScroll) {
    fill(2, 1, true);
    EXPECT_EQ(list().GetCurrentIndex(), 0);  // half-way between the first two: the even one
    ASSERT_TRUE(tap("E1"));
    ASSERT_EQ(confirms.size(), 1u);
    // The confirmed entry comes from the row that was tapped, not from the current index, which is
    // still 0 here.
    EXPECT_EQ(confirms[0], std::make_pair(1, std::string("id1")));
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1.0f - 0.125f);
    EXPECT_FALSE(shown("SelectionBar"));
}

TEST_F(MenuSelectionScrollbarTest, DisabledEntriesIgnoreTaps) {
    fill(2, 0, false);
    // Row 3 belongs to the pool but lies beyond the two filled entries. Its click handler is
    // called directly, so the refusal must come from the list or the entry itself.
    list().Entry(3).OnContentElementClick();
    frames(2);
    EXPECT_TRUE(confirms.empty());
    EXPECT_TRUE(changes.empty());
}

TEST_F(MenuSelectionScrollbarTest, ALongTextRunsOnlyWhileHighlighted) {
    fill(2, 0, false, {"An entry whose name is far too long for the list's width", "Short"});
    ContentElement& longEntry = list().Entry(0);
    ASSERT_TRUE(longEntry.NeedsScrolling());
    EXPECT_FALSE(list().Entry(1).NeedsScrolling());
    EXPECT_TRUE(longEntry.IsTextRunning());
    frames(20);
    auto* rect = longEntry.text1->object().getComponent<engine::RectTransform>();
    EXPECT_LT(rect->anchoredPosition().x, ContentElement::kOriginalXPosition);
    // Choosing the other entry takes the highlight away, which must stop the text, put it back at
    // its starting position and dim it to an alpha of 125/255, about 0.49.
    tap("Short");
    EXPECT_FALSE(longEntry.IsTextRunning());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, ContentElement::kOriginalXPosition);
    EXPECT_NEAR(longEntry.text1->colour.w, 125.0f / 255.0f, 1e-6f);
}

TEST_F(MenuSelectionScrollbarTest, AViewLongerThanThePoolShowsItsFirstEntries) {
    fill(7, 0, false);
    // Seven entries are asked for, but there is one row per entry and only five rows, so the last
    // two are left out.
    EXPECT_EQ(list().NumberOfEntries(), 5);
}

}  // namespace
}  // namespace menu_test
