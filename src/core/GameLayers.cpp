#include "core/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/CollisionMatrix.h"

void registerGameLayers() {
    engine::Layers::define(GameLayers::kDriveableGround, "DriveableGround");
    engine::Layers::define(GameLayers::kWallPhysical, "WallPhysical");
    engine::Layers::define(GameLayers::kAsphalt, "Asphalt");
    engine::Layers::define(GameLayers::kUnavoidableOffroadRegion, "UnavoidableOffroadRegion");
    engine::Layers::define(GameLayers::kPlayer, "Player");
    engine::Layers::define(GameLayers::kEnemy, "Enemy");
    engine::Layers::define(GameLayers::kWall, "Wall");
    engine::Layers::define(GameLayers::kKiRaycast, "KI Raycast");

    // The surface copies on "Asphalt" and the off-road regions are only there for the surface
    // probes' rays; nothing may touch them, or a car would collide with the road twice.
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        engine::CollisionMatrix::setCollides(GameLayers::kAsphalt, other, false);
        engine::CollisionMatrix::setCollides(GameLayers::kUnavoidableOffroadRegion, other, false);
    }
}
