// Sets up the LostKI scene: the route options of a track shown as coloured spheres, one colour
// per option, and `numberOfAgents` lost cars put down at random start transforms with random
// headings, each with its recovery agent. The scene's "MainCamera" follows the last car.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "opponents/KiMode.h"
#include "opponents/RouteOptions.h"

class LostKI;

namespace engine {
struct Material;
}

class KISpawnerLostKi : public engine::Component {
public:
    // Yellow, magenta and cyan for options 0 to 2; orange and white for the two the route loader
    // may add beyond them.
    static const std::vector<glm::vec4>& OptionColours();

    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    int32_t numberOfAgents = 10;
    std::vector<engine::ObjectRef> startPositions;
    std::shared_ptr<engine::Material> _material;  // the markers' material, copied per option
    KiMode kiMode = KiMode::INFERENCE;
    // Scene values handed to every agent.
    uint32_t layerMask = 0;
    float maxDistanceToCheckpoint = 60.0f;

    const std::vector<engine::ComponentRef<LostKI>>& Agents() const { return agents_; }
    SharedRouteOptions Routes() const { return routes_; }

    void onStart() override;

protected:
    // The markers of `routes_`, and the cars.
    void ShowCheckpoints();
    void SpawnAgents();

    SharedRouteOptions routes_;
    std::vector<engine::ComponentRef<LostKI>> agents_;
};
