// Test scene set-up: the resource "DemoCar" at start position 0 (children "StartPosition_<n>" of
// "StartPositions"), driven by the local player, with the race camera on it.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class TestEnvironmentManagement : public engine::Component {
public:
    static constexpr const char* kDemoCarResource = "DemoCar";

    void onStart() override;
    // Start positions by index from "StartPosition_<n>"; a name without a number or an index past
    // the children is skipped with a warning; slots never named stay at the origin.
    static std::vector<glm::vec3> StartPositions(engine::SceneObject* startPositions);
};
