// A rocket that flies straight at 10 m/s along `direction` each rendered frame; its trigger does
// nothing. Nothing in the game makes one; it stays for test scenes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class RaceController;

class StraightRocket : public engine::Component {
public:
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    engine::ComponentRef<RaceController> raceController;

    void onFrame() override;
};
