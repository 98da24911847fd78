// The pick-up box's component type as the track templates name it: "Item" with its "Type".
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "vehicles/Item.h"

namespace {

// Builds an Item component from a JSON template entry by way of the component registry and checks
// which entries are accepted. The helper registers the type, looks up its factory, runs it on the
// property bag and then requires every property to have been read. Registration has to come before
// the lookup, and because it runs on each call it must tolerate being repeated.
std::unique_ptr<engine::Component> make(const char* json) {
    Item::registerItemComponent();
    const auto entry = nlohmann::ordered_json::parse(json);
    engine::PropertyBag properties(entry, "test box");
    const engine::ComponentFactory* factory = engine::ComponentRegistry::find(Item::kTypeName);
    EXPECT_NE(factory, nullptr);
    auto component = (*factory)(properties);
    properties.requireAllRead();
    return component;
}

TEST(ItemTemplate, ReadsTheOfferedKindByNameAndDefaultsToARandomBox) {
    const struct {
        const char* json;
        ItemType expected;
    } cases[] = {
        {R"({"type": "Item", "Type": "RANDOM"})", ItemType::RANDOM},
        {R"({"type": "Item", "Type": "BOOST_SPEED"})", ItemType::BOOST_SPEED},
        {R"({"type": "Item", "Type": "SHOOT_FOLLOW_ROCKET"})", ItemType::SHOOT_FOLLOW_ROCKET},
        {R"({"type": "Item"})", ItemType::RANDOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto component = make(c.json);
        auto* item = dynamic_cast<Item*>(component.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Type, c.expected);
        EXPECT_TRUE(item->isActive);
        EXPECT_TRUE(item->canBePickedUp);
    }
}

TEST(ItemTemplate, ABoxOfferingNothingOrAnUnknownKindIsABrokenAsset) {
    // Names are case-sensitive, so "random" is refused, and so is the number 2. In the last entry
    // the Type itself is valid; the unknown member "Kind" is what makes it fail.
    for (const char* json : {R"({"type": "Item", "Type": "NONE"})", R"({"type": "Item", "Type": "random"})",
                             R"({"type": "Item", "Type": 2})", R"({"type": "Item", "Type": "RANDOM", "Kind": 1})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(make(json), engine::ResourceError);
    }
}

}  // namespace
