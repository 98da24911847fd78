#include "core/GameLayers.h"

#include "engine/core/Layers.h"

void registerGameLayers() {
    engine::Layers::define(GameLayers::kDriveableGround, "DriveableGround");
    engine::Layers::define(GameLayers::kWallPhysical, "WallPhysical");
    engine::Layers::define(GameLayers::kAsphalt, "Asphalt");
    engine::Layers::define(GameLayers::kUnavoidableOffroadRegion, "UnavoidableOffroadRegion");
    engine::Layers::define(GameLayers::kPlayer, "Player");
    engine::Layers::define(GameLayers::kEnemy, "Enemy");
    engine::Layers::define(GameLayers::kWall, "Wall");
    engine::Layers::define(GameLayers::kKiRaycast, "KI Raycast");
}
