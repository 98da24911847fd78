// Looking up components by type: the cached lists follow every change that makes a component
// live or not, at once, without a frame in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

struct Marker : engine::Component {};
struct Special : Marker {};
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

// What the lists must hold: every live component of the type, in creation order, found by a
// walk over every object.
template <typename T>
void collectLive(const engine::SceneObject& o, std::vector<T*>& out) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && c->isActiveAndEnabled())
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    for (const auto& child : o.children()) collectLive(*child, out);
}
template <typename T>
std::vector<T*> scanLive(engine::Engine& engine) {
    std::vector<T*> out;
    for (engine::Scene* scene : engine.scenes().loadedScenes())
        for (const auto& root : scene->roots()) collectLive(*root, out);
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->serial() < b->serial(); });
    return out;
}

// Thousands of random changes, with frames between them that free what was destroyed (and now
// and then close the gaps in the engine's component table): after each, a list asked at once,
// one asked now and then, and one asked rarely (its changes pile up past what is kept of them)
// equal a fresh scan.
TEST_F(ComponentLookup, ListsEqualAFreshScanThroughRandomChanges) {
    std::mt19937 random(7);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<engine::ObjectRef> objects;
    auto pickObject = [&]() -> engine::SceneObject* {
        if (objects.empty()) return nullptr;
        return objects[below(objects.size())].get();  // null once freed
    };
    auto addSome = [&](engine::SceneObject& o) {
        for (size_t n = 1 + below(3); n > 0; --n) {
            switch (below(3)) {
                case 0: o.addComponent<Marker>(); break;
                case 1: o.addComponent<Special>(); break;
                default: o.addComponent<Other>(); break;
            }
        }
    };
    for (int round = 0; round < 6000; ++round) {
        engine::SceneObject* o = pickObject();
        switch (below(10)) {
            case 0:
            case 1: {
                engine::SceneObject* parent = below(2) == 0 ? o : nullptr;
                auto& made = engine().createObject("o", parent && !parent->isDestroyed() ? parent : nullptr);
                addSome(made);
                objects.push_back(made.ref());
                break;
            }
            case 2:
                if (o && !o->isDestroyed()) addSome(*o);
                break;
            case 3:
            case 4:
                if (o && !o->components().empty()) {
                    auto& c = *o->components()[below(o->components().size())];
                    c.setEnabled(!c.enabled());
                }
                break;
            case 5:
                if (o) o->setActive(!o->activeSelf());
                break;
            case 6:
                if (engine::SceneObject* to = pickObject(); o && !o->isDestroyed()) {
                    try {
                        o->setParent(to && !to->isDestroyed() && below(3) != 0 ? to : nullptr);
                    } catch (const std::invalid_argument&) {  // under itself: refused, nothing changed
                    }
                }
                break;
            case 7:
                if (o && below(2) == 0) o->destroy();
                if (o && below(2) == 0 && !o->components().empty()) o->components()[below(o->components().size())]->destroy();
                break;
            default:
                engine().runFrame();
                break;
        }
        ASSERT_EQ(engine().findComponents<Marker>(), scanLive<Marker>(engine())) << "round " << round;
        if (round % 7 == 0) {
            ASSERT_EQ(engine().findComponents<Special>(), scanLive<Special>(engine())) << "round " << round;
        }
        if (round % 1500 == 0) {
            ASSERT_EQ(engine().findComponents<Other>(), scanLive<Other>(engine())) << "round " << round;
        }
    }
}

}  // namespace
