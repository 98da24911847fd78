// Debug-menu markers of the earlier test scenes: when created, each puts the debug menu data's mode
// to its single or multiplayer map test unless a mode was chosen before. Nothing reads it later.
#pragma once

#include "engine/core/Component.h"

class TestSpawnVehicleToScene : public engine::Component {
public:
    void onCreate() override;
};

class TestLocalMultiplayerSpawnVehicleToScene : public engine::Component {
public:
    void onCreate() override;
};
