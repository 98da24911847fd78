/*
 * Both components act on creation and write the shared mode only while it is None, so the first
 * one created decides it.
 */
#include "testbench/TestSpawnVehicleToScene.h"

#include "core/DebugMenuData.h"

void TestSpawnVehicleToScene::onCreate() {
    if (DebugMenuData::SingleMultiPlayerMode == SingleMultiPlayerMode::None)
        DebugMenuData::SingleMultiPlayerMode = SingleMultiPlayerMode::Map_Testing_Single;
}

void TestLocalMultiplayerSpawnVehicleToScene::onCreate() {
    if (DebugMenuData::SingleMultiPlayerMode == SingleMultiPlayerMode::None)
        DebugMenuData::SingleMultiPlayerMode = SingleMultiPlayerMode::Map_Testing_Multi;
}
