// The cube benches: a sender cube driven by touches that sends its pose every frame (keys 1 and
// 2) and a marker every 3 s (keys 4 and 3 in turn), a receiver that takes the newest key-1 pose,
// and a buffered receiver that plays key 2 back in frame order through a 5-slot buffer.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class moveCube : public engine::Component {
public:
    float speed = 5.0f;  // m/s
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
};

class moveCubeEnemy : public engine::Component {
public:
    int applied = 0;
    void onFrame() override;
};

class MoveCubeEnemyBuffered : public engine::Component {
public:
    std::int32_t lastFrame = -1;
    bool problem = false;
    void onStart() override;
    void onFrame() override;
};
