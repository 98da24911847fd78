/*
 * Fills the scene registry's "Race-Results" entry with a builder that creates one named object
 * carrying the placeholder table, and leaves an existing entry untouched.
 */
#include "core/RaceScenePlaceholders.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

void registerRaceScenePlaceholders() {
    if (!engine::SceneRegistry::has("Race-Results"))
        engine::SceneRegistry::add("Race-Results", [](engine::Scene& scene) {
            scene.createObject(ResultsTablePlaceholder::kObjectName).addComponent<ResultsTablePlaceholder>();
        });
}
