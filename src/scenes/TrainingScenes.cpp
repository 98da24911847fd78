/*
 * Registers a scene builder for each listed map; a builder places the track and the camera, then
 * leaves the cars to a spawner that is told its map. Scene names and asset paths both derive from
 * the map database's scene name.
 */
#include "scenes/TrainingScenes.h"

#include "core/MapDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "opponents/KISpawnerV8.h"
#include "vehicles/CameraRig.h"

namespace {

constexpr AvailableMaps kTrainingMaps[] = {AvailableMaps::Hills,         AvailableMaps::Desert,
                                           AvailableMaps::Port,          AvailableMaps::BrisasCircuit,
                                           AvailableMaps::PellusCircuit, AvailableMaps::Map_004};

}  // namespace

std::string trainingSceneName(AvailableMaps map) { return "KiTraining_" + MapDatabase::GetSceneName(map); }

void buildTrainingScene(engine::Scene& scene, AvailableMaps map) {
    engine::Resources::instantiate("Maps/" + MapDatabase::GetSceneName(map) + "/Track");
    engine::SceneObject& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    CameraRig::Build(camera);
    auto& spawner = scene.createObject("KISpawnerV8").addComponent<KISpawnerV8>();
    // The spawner is handed its map only after it has been added, so it cannot rely on this value
    // while being constructed.
    spawner.map = map;
}

void registerTrainingScenes() {
    // The spawner's templates are registered ahead of the scenes whose spawners belong to them.
    KISpawnerV8::RegisterTemplates();
    // The map is captured by value because the builder outlives this loop.
    for (AvailableMaps map : kTrainingMaps)
        engine::SceneRegistry::add(trainingSceneName(map), [map](engine::Scene& scene) { buildTrainingScene(scene, map); });
}
