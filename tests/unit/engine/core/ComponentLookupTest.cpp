// Looking up components by type: the cached lists follow every change that makes a component
// live or not, at once, without a frame in between.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

struct Marker : engine::Component {};
struct Other : engine::Component {};

class ComponentLookup : public testsupport::EngineFixture {};

TEST_F(ComponentLookup, ListsFollowAddSwitchDisableReparentAndDestroy) {
    auto& a = engine().createObject("a");
    auto& ma = a.addComponent<Marker>();
    EXPECT_EQ(engine().findComponents<Marker>(), (std::vector<Marker*>{&ma}));
    auto& b = engine().createObject("b");
    auto& mb = b.addComponent<Marker>();
    b.addComponent<Other>();
    EXPECT_EQ(engine().findComponents<Marker>(), (std::vector<Marker*>{&ma, &mb}));  // creation order
    EXPECT_EQ(engine().findComponents<Other>().size(), 1u);

    ma.setEnabled(false);
    EXPECT_EQ(engine().findComponent<Marker>(), &mb);
    ma.setEnabled(true);
    auto& parent = engine().createObject("parent");
    parent.setActive(false);
    b.setParent(&parent);  // under an inactive parent
    EXPECT_EQ(engine().findComponents<Marker>(), (std::vector<Marker*>{&ma}));
    parent.setActive(true);
    EXPECT_EQ(engine().findComponents<Marker>().size(), 2u);

    a.destroy();  // gone for look-ups at once, freed at the end of the frame
    EXPECT_EQ(engine().findComponents<Marker>(), (std::vector<Marker*>{&mb}));
    engine().runFrame();
    EXPECT_EQ(engine().findComponents<Marker>(), (std::vector<Marker*>{&mb}));
    mb.destroy();
    EXPECT_EQ(engine().findComponent<Marker>(), nullptr);
}

}  // namespace
