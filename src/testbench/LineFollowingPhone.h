// A stand-in for the player's phone in demo and test races: a finger held on the right half of
// the screen (throttle) and the phone tilted toward a point about 20 m ahead on the ideal line.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

class LineFollowingPhone : public engine::InputSource {
public:
    void poll(engine::Engine& engine, engine::InputState& state) override;

private:
    size_t nearestPoint(const glm::vec3& position);

    bool fingerDown_ = false;
    size_t nearest_ = 0;  // last frame's nearest point: the search starts there
    const void* lineOf_ = nullptr;  // the ideal line the points below were taken from
    std::vector<glm::vec3> points_;
};
