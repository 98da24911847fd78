#include "testbench/LostKiScene.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "opponents/KIUtils.h"
#include "prototypes/KICameraCoordinator.h"
#include "prototypes/KISpawnerLostKi.h"

namespace LostKiScene {
namespace {

// Every how many route checkpoints a start transform is put down, and how far beside the road.
constexpr size_t kStartEvery = 9;
constexpr float kStartBesideRoad_m = 7.0f;

// Start transforms beside the road along option 0: alternately left and right of every ninth
// checkpoint, 1 m above it, so the lost cars drop onto the verge facing any way.
std::vector<engine::ObjectRef> startsBesideRoad(engine::Scene& scene, const RouteOptions& routes) {
    std::vector<engine::ObjectRef> starts;
    if (routes.empty()) return starts;
    engine::SceneObject& holder = scene.createObject("LostKiStartPositions");
    const RouteOption& option = routes.front();
    for (size_t i = 0; i < option.size(); i += kStartEvery) {
        const KiCheckpoint& c = option[i];
        glm::vec3 side(-c.normal.z, 0.0f, c.normal.x);
        if (glm::length(side) < 1e-4f) continue;
        side = glm::normalize(side) * ((i / kStartEvery) % 2 == 0 ? kStartBesideRoad_m : -kStartBesideRoad_m);
        engine::SceneObject& start = scene.createObject("LostKiStart_" + std::to_string(starts.size()));
        start.setParent(&holder, false);
        start.transform().setPosition(c.position + side + glm::vec3(0.0f, 1.0f, 0.0f));
        starts.push_back(start.ref());
    }
    return starts;
}

// Top views over the track's checkpoints: the whole route, then its two halves.
std::vector<engine::ObjectRef> topViews(engine::Scene& scene, const RouteOptions& routes) {
    std::vector<engine::ObjectRef> views;
    if (routes.empty() || routes.front().empty()) return views;
    const RouteOption& option = routes.front();
    const auto viewOver = [&](size_t from, size_t to, const std::string& name) {
        glm::vec3 low(1e9f), high(-1e9f);
        for (size_t i = from; i < to; ++i) {
            low = glm::min(low, option[i].position);
            high = glm::max(high, option[i].position);
        }
        const glm::vec3 centre = (low + high) * 0.5f;
        const float extent = std::max(high.x - low.x, high.z - low.z);
        engine::SceneObject& view = scene.createObject(name);
        view.transform().setPosition(centre + glm::vec3(0.0f, extent * 0.95f + 40.0f, 0.0f));
        view.transform().setRotation(glm::quat(glm::vec3(glm::radians(90.0f), 0.0f, 0.0f)));
        auto& camera = view.addComponent<engine::Camera>();
        camera.depth = 1;  // over the follow camera while shown
        camera.farClip = 4000.0f;
        camera.fieldOfView = 60.0f;
        views.push_back(view.ref());
    };
    viewOver(0, option.size(), "TopView_All");
    viewOver(0, option.size() / 2, "TopView_FirstHalf");
    viewOver(option.size() / 2, option.size(), "TopView_SecondHalf");
    return views;
}

}  // namespace

KISpawnerLostKi& Build(engine::Scene& scene, AvailableMaps map, RaceDirection direction, KiMode mode, bool withViews) {
    const RouteOptions routes = KIUtils::LoadKiCheckpoints(map, direction == RaceDirection::REVERSED ? 1 : 0);
    auto& spawner = scene.createObject("KISpawnerLostKi").addComponent<KISpawnerLostKi>();
    spawner.map = map;
    spawner.direction = direction;
    spawner.kiMode = mode;
    spawner.startPositions = startsBesideRoad(scene, routes);
    // Only the track's own ground and walls block the agents' sight, never the cars.
    spawner.layerMask = engine::Layers::mask({"Default", "DriveableGround", "WallPhysical", "Wall"});
    if (withViews)
        scene.createObject("KICameraCoordinator").addComponent<KICameraCoordinator>().topViews = topViews(scene, routes);
    return spawner;
}

}  // namespace LostKiScene
