// Sets up a training scene: loads the routes of a track and direction, marks every checkpoint,
// and spawns the training cars at the first checkpoint of the first option; the camera follows
// the last car, or a random one while C is held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "opponents/AvailableKis.h"
#include "opponents/RouteOptions.h"

class EnemyControlKi;

class KISpawnerV8 : public engine::Component {
public:
    static constexpr const char* kDefaultMarkerTemplate = "ML-KI/Training/CheckpointMarker";

    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    AvailableKis diifficulies_specs = AvailableKis::HARD;
    std::string checkpointMarkerTemplate = kDefaultMarkerTemplate;  // empty: no markers
    int32_t numberOfAgents = 1;

    const std::vector<EnemyControlKi*>& AllAgents() const { return _allAgents; }
    const SharedRouteOptions& Routes() const { return routes_; }

    // The spawning runs once, at the component's start; a track without routes spawns nothing
    // (with an error naming it).
    void onStart() override;
    void onFrame() override;

    // Registers the marker template (an empty object) once.
    static void RegisterTemplates();

private:
    std::vector<EnemyControlKi*> _allAgents;
    SharedRouteOptions routes_;
};
