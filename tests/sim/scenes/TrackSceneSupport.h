// Helpers of the track scene tests: a headless engine with the game's content registered, stand-in
// component types for those whose owners have not landed yet, and the track's ideal lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BezierCurve.h"
#include "core/GameBoot.h"
#include "scenes/TrackScenes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace tracktest {

// Every registered race track (the tutorial shares its track's assets).
inline std::vector<std::string> raceTracks() {
    std::vector<std::string> names;
    for (const auto& info : trackScenes())
        if (!info.tutorial) names.push_back(info.sceneName);
    return names;
}

// A component that only checks that its properties are the expected ones.
class StandIn : public engine::Component {};

inline void registerStandIn(const std::string& type, std::vector<std::string> properties) {
    if (engine::ComponentRegistry::has(type)) return;
    engine::ComponentRegistry::add(type, [properties](engine::PropertyBag& bag) {
        for (const auto& p : properties) bag.getJson(p);
        return std::make_unique<StandIn>();
    });
}

class TrackSceneFixture : public testsupport::EngineFixture {
protected:
    TrackSceneFixture() {
        game::registerGameContent();
        registerStandIn("MeshRenderer", {"mesh", "colour"});
        registerStandIn("MeshCollider", {"mesh"});
        registerStandIn("BoxCollider", {"size", "center", "isTrigger"});
    }

    static std::unique_ptr<BezierCurve> idealLine(const std::string& track, int direction, int option) {
        return BezierCurve::GenerateFromFile("Maps/" + track + "/BezierCurve_Direction_" + std::to_string(direction) +
                                                 "_Option_" + std::to_string(option),
                                             glm::vec3(0.0f), 10, 2, false);
    }

    // The children of an object whose names are "<prefix>_<n>", by n; fails the test on any other name
    // or a gap in the numbers.
    static std::vector<engine::SceneObject*> numberedChildren(const engine::SceneObject& parent,
                                                              const std::string& prefix) {
        std::vector<engine::SceneObject*> byNumber(parent.childCount(), nullptr);
        for (const auto& child : parent.children()) {
            const std::string& name = child->name();
            EXPECT_EQ(name.rfind(prefix + "_", 0), 0u) << name;
            const int n = std::stoi(name.substr(prefix.size() + 1));
            EXPECT_TRUE(n >= 0 && n < static_cast<int>(byNumber.size())) << name;
            if (n >= 0 && n < static_cast<int>(byNumber.size())) byNumber[static_cast<size_t>(n)] = child.get();
        }
        for (size_t n = 0; n < byNumber.size(); ++n) EXPECT_NE(byNumber[n], nullptr) << prefix << "_" << n << " is missing";
        return byNumber;
    }
};

}  // namespace tracktest
