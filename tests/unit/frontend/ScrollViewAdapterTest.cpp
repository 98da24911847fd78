// The earlier menu's list view: rows kept, removed and added as the wanted items change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "frontend/earlier/ScrollViewAdapter.h"

namespace {

// Gives the adapter a small item type and a row type that counts its fills, then changes the
// wanted items and compares the rows under the content panel. Rows are matched by Identifier(),
// not by label. Each test sets ToBeDisplayed, calls Refresh() and reads the names that FillItem()
// gave the rows.
struct Item {
    std::string id, label;
    std::string Identifier() const { return id; }
};

class Rows : public ScrollViewAdapter<Item> {
public:
    int filled = 0;

protected:
    void FillItem(engine::SceneObject& row, const Item& item) override {
        row.setName("Row_" + item.label);
        ++filled;
    }
};

class ScrollViewAdapterTest : public ::testing::Test {
protected:
    ScrollViewAdapterTest() {
        // The template registry is reached through static calls and outlasts a single fixture, so
        // the template is registered only if an earlier test has not done so.
        if (!engine::Resources::hasTemplate("Tests/ListRow"))
            engine::Resources::registerTemplate("Tests/ListRow", [](engine::SceneObject&) {});
        panel = &e.createObject("Content");
        list = &e.createObject("List").addComponent<Rows>();
        list->sampleElement = "Tests/ListRow";
        list->contentPanel = panel->ref();
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const auto& child : panel->children())
            if (!child->isDestroyed()) names.push_back(child->name());
        return names;
    }
    // Owns the scene objects that panel and list point to, so both pointers are valid only as long
    // as the engine lives.
    engine::Engine e;
    engine::SceneObject* panel = nullptr;
    Rows* list = nullptr;
};

TEST_F(ScrollViewAdapterTest, RowsFollowTheWantedItems) {
    list->ToBeDisplayed = {{"a", "A"}, {"b", "B"}};
    list->Refresh();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Row_A", "Row_B"}));
    engine::SceneObject* rowB = list->RowOf("b");

    list->ToBeDisplayed = {{"a", "A2"}, {"b", "B2"}};  // the same identifiers: the same rows
    list->Refresh();
    // Still 2 from the first refresh: a kept row is not filled again, so the new labels "A2" and
    // "B2" do not reach it.
    EXPECT_EQ(list->filled, 2);
    EXPECT_EQ(list->RowOf("b"), rowB);

    list->ToBeDisplayed = {{"b", "B"}, {"c", "C"}};  // a gone, c new at the end
    list->Refresh();
    e.runFrame();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Row_B", "Row_C"}));
    EXPECT_EQ(list->RowOf("a"), nullptr);
}

TEST_F(ScrollViewAdapterTest, RepeatedItemsGetOneRowThatCanGo) {
    // Of two items with the same identifier the first wins, so three items make two rows and
    // "second" does not appear.
    list->ToBeDisplayed = {{"x", "first"}, {"x", "second"}, {"y", "Y"}};
    list->Refresh();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Row_first", "Row_Y"}));
    list->ToBeDisplayed = {};
    list->Refresh();
    e.runFrame();
    EXPECT_TRUE(rowNames().empty()) << "no row is left behind";
    EXPECT_TRUE(list->CurrentlyDisplayed.empty());
}

}  // namespace
