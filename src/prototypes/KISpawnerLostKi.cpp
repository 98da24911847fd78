/*
 * Builds the scene once, at start. The route options are loaded first, because both the markers
 * and the agents use them: ShowCheckpoints draws a sphere per checkpoint, and SpawnAgents places
 * the cars and hands each agent the same shared routes and model. Agents that were set up are kept
 * as component references in agents_.
 */
#include "prototypes/KISpawnerLostKi.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/KiBrains.h"
#include "prototypes/LostKI.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleSpawner.h"

const std::vector<glm::vec4>& KISpawnerLostKi::OptionColours() {
    static const std::vector<glm::vec4> colours = {
        {1.0f, 0.92f, 0.016f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 0.5f, 0.0f, 1.0f},    {1.0f, 1.0f, 1.0f, 1.0f},
    };
    return colours;
}

void KISpawnerLostKi::onStart() {
    // The loader takes the direction as a number: 1 for REVERSED, 0 for anything else.
    const int d = direction == RaceDirection::REVERSED ? 1 : 0;
    routes_ = std::make_shared<const RouteOptions>(KIUtils::LoadKiCheckpoints(map, d));
    // An empty result is only logged. No markers appear then, but the cars are still spawned.
    if (routes_->empty())
        engine::Log::error("KISpawnerLostKi: {} has no route option in direction {}; the agents find no target",
                           enumName(map), d);
    ShowCheckpoints();
    SpawnAgents();
}

void KISpawnerLostKi::ShowCheckpoints() {
    // One mesh serves all markers, so only the material differs between options.
    const auto sphere = engine::makeSphere(2.0f, 6);
    const std::vector<glm::vec4>& colours = OptionColours();
    for (size_t o = 0; o < routes_->size(); ++o) {
        // Each option gets its own copy of the material, so every option keeps its colour.
        auto material = _material ? std::make_shared<engine::Material>(*_material) : engine::Material::make();
        // The colours repeat when there are more options than entries: option 5 gives 5 % 5 = 0
        // and is yellow again.
        material->colour = colours[o % colours.size()];
        for (const KiCheckpoint& c : (*routes_)[o]) {
            engine::SceneObject& marker = engine().createObject("LostKiCheckpoint_" + std::to_string(o) + "_" +
                                                                std::to_string(c.index));
            marker.transform().setPosition(c.position);
            marker.addComponent<engine::MeshRenderer>(sphere, material);
        }
    }
}

void KISpawnerLostKi::SpawnAgents() {
    std::vector<engine::SceneObject*> starts;
    // References that do not resolve are dropped here, so the random pick below always lands on an
    // existing object.
    for (const engine::ObjectRef& ref : startPositions)
        if (engine::SceneObject* s = ref.get()) starts.push_back(s);
    if (starts.empty()) {
        engine::Log::error("KISpawnerLostKi: no start transforms; no car is spawned");
        return;
    }
    // Stays null unless the mode is INFERENCE and a path is set for the brain. It is fetched once,
    // before the loop, and shared by every agent.
    std::shared_ptr<const engine::PolicyModel> model;
    if (kiMode == KiMode::INFERENCE) {
        const KiBrains brains = KiBrains::Load();
        if (!brains.PathOf("lostKIBrain").empty()) model = KIUtils::GetLostKiBrain();
    }
    EnemyControlKi* last = nullptr;
    for (int32_t n = 0; n < numberOfAgents; ++n) {
        // The index is valid only while range leaves out its upper bound: with three starts, just
        // 0, 1 and 2 may come up. Starts are drawn independently, so several cars can get the same
        // one.
        engine::SceneObject& start = *starts[static_cast<size_t>(engine().random().range(0, static_cast<int>(starts.size())))];
        // A heading in whole degrees, turned about the vertical axis only.
        const float yaw = static_cast<float>(engine().random().range(0, 360));
        const glm::quat rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
        // The try block sits inside the loop so that a failed spawn costs one car and the
        // remaining ones are still attempted.
        try {
            auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
                VehicleDatabase::AvailableVehicles::CompactRallyCar, start.transform().position(), rotation,
                RaceParticipant::Purpose::LOST_KI, AvailabeMaterials::BLUE, false, AvailableKis::NOT_SELECTED, map));
            LostKI* agent = car && car->lostKiWrapper ? car->lostKiWrapper->getComponent<LostKI>() : nullptr;
            // Covers a failed cast, a car without a wrapper and a wrapper without the agent. Such
            // a round adds nothing to agents_, which can therefore end up shorter than
            // numberOfAgents.
            if (agent == nullptr) continue;
            car->SetMode(VehicleMode::RACING);
            agent->_kiMode = kiMode;
            agent->startPositions = startPositions;
            agent->_checkpointOptions = routes_;
            agent->layerMask = layerMask;
            agent->maxDistanceToCheckpoint = maxDistanceToCheckpoint;
            agent->brain = model;
            agents_.emplace_back(agent);
            last = car;
        } catch (const std::exception& e) {
            engine::Log::error("KISpawnerLostKi: no car: {}", e.what());
        }
    }
    engine::Log::info("KISpawnerLostKi: {} lost cars on {} ({} route options)", agents_.size(), enumName(map),
                      routes_->size());
    // Null when no agent was set up, in which case the camera keeps its target and mode.
    if (last)
        if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
            if (auto* camera = holder->getComponent<MainCameraControl>()) {
                camera->SetTarget(&last->object());
                camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
            }
}
