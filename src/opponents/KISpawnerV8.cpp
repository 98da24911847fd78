/*
 * Builds a training scene in a single pass when the component starts, then only steers the camera.
 * onStart reads the routes through KIUtils into one shared constant set, places markers from it
 * and hands the same set to the training agent of each car it spawns. The cars it keeps go into
 * _allAgents, which onFrame reads to pick a camera target. An empty _allAgents therefore means
 * there is nothing to follow, and both methods leave the camera alone.
 */
#include "opponents/KISpawnerV8.h"

#include <exception>

#include <glm/geometric.hpp>

#include "core/IRaceCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/MainKiTraining.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleSpawner.h"

// The look-up first makes repeated calls harmless and leaves a template already registered under
// this name in place.
void KISpawnerV8::RegisterTemplates() {
    // A bare object: the marker only shows where a checkpoint is in the developer views.
    if (!engine::Resources::hasTemplate(kDefaultMarkerTemplate))
        engine::Resources::registerTemplate(kDefaultMarkerTemplate,
                                            [](engine::SceneObject& marker) { marker.setTag("CheckpointMarker"); });
}

void KISpawnerV8::onStart() {
    try {
        routes_ = std::make_shared<const RouteOptions>(KIUtils::LoadKiCheckpoints(map, static_cast<int>(direction)));
    } catch (const std::exception& e) {
        engine::Log::error("KISpawnerV8: {}", e.what());
        // An empty set instead of a null pointer, because the check below and users of Routes()
        // dereference it.
        routes_ = std::make_shared<const RouteOptions>();
    }
    // The order of the two tests matters: element 0 may be read only once the list is known to
    // have one.
    if (routes_->empty() || (*routes_)[0].empty()) {
        engine::Log::error("KISpawnerV8: no route options for {} direction {}; no training car is spawned",
                           enumName(map), static_cast<int>(direction));
        return;
    }
    if (!checkpointMarkerTemplate.empty())
        for (const RouteOption& option : *routes_)
            for (const KiCheckpoint& checkpoint : option)
                engine::Resources::instantiate(checkpointMarkerTemplate, checkpoint.position, glm::quat(1, 0, 0, 0));

    const KiCheckpoint& start = (*routes_)[0][0];
    // Dropping the height keeps the cars level on a slope. A purely vertical normal such as (0, 1,
    // 0) leaves a zero vector, which has no heading, so the identity rotation is used.
    glm::vec3 look(start.normal.x, 0.0f, start.normal.z);
    const glm::quat heading = glm::length(look) > 1e-5f ? engine::math::lookRotation(look, glm::vec3(0, 1, 0))
                                                        : glm::quat(1, 0, 0, 0);
    for (int32_t i = 0; i < numberOfAgents; ++i) {
        VehicleBaseControl* control = VehicleSpawner::SpawnVehicle(
            VehicleDatabase::GetRandomVehicle(engine().random()), start.position + glm::vec3(0, 1, 0), heading,
            RaceParticipant::Purpose::ENEMY_SINGLE_KI_TRAINING_V8, AvailabeMaterials::BLUE, false, diifficulies_specs, map);
        auto* car = dynamic_cast<EnemyControlKi*>(control);
        // Only a car with an mlWrapper enters the list. One whose wrapper has no MainKiTraining is
        // still listed and can be followed, but receives no routes.
        if (!car || !car->mlWrapper) continue;
        if (auto* agent = car->mlWrapper->getComponent<MainKiTraining>()) {
            agent->trackName = enumName(map);
            agent->Init(routes_);
        }
        _allAgents.push_back(car);
    }
    if (_allAgents.empty()) return;
    if (engine::SceneObject* camera = engine().find("MainCamera"))
        if (auto* control = camera->getComponent<IRaceCamera>()) control->SetTarget(&_allAgents.back()->object());
}

void KISpawnerV8::onFrame() {
    if (_allAgents.empty()) return;
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (!input || !input->getKey(engine::Key::C)) return;
    engine::SceneObject* camera = engine().find("MainCamera");
    auto* control = camera ? camera->getComponent<IRaceCamera>() : nullptr;
    if (!control) return;
    // The pick is used directly as an index, so this relies on range leaving out its upper bound:
    // with three cars it has to be 0, 1 or 2.
    const int pick = engine().random().range(0, static_cast<int>(_allAgents.size()));
    control->SetTarget(&_allAgents[static_cast<size_t>(pick)]->object());
}
