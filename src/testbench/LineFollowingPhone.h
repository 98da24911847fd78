// A stand-in for the player's phone in demo and test races: a finger held on the right half of
// the screen (throttle) and the phone tilted toward a point about 20 m ahead on the ideal line.
// With items on, it double-taps the right half as soon as the player holds an item.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

class LineFollowingPhone : public engine::InputSource {
public:
    explicit LineFollowingPhone(bool useItems = false) : useItems_(useItems) {}
    void poll(engine::Engine& engine, engine::InputState& state) override;

private:
    // One frame of the double tap: lift, rest, press, lift, rest, press. False once it is done.
    bool stepDoubleTap(engine::InputState& state, glm::vec2 at);

    bool useItems_ = false;
    int tapPhase_ = -1;  // -1: no double tap running
    size_t nearestPoint(const glm::vec3& position);

    bool fingerDown_ = false;
    size_t nearest_ = 0;  // last frame's nearest point: the search starts there
    const void* lineOf_ = nullptr;  // the ideal line the points below were taken from
    std::vector<glm::vec3> points_;
};
