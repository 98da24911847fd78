// The game's physics layers, named in one place. Track assets, cars and the ray casts of the
// driving model refer to these names.
#pragma once

namespace GameLayers {

inline constexpr int kDriveableGround = 8;           // what wheels, rockets and the roof probe stand on
inline constexpr int kWallPhysical = 9;              // walls the side probes and wall contacts see
inline constexpr int kAsphalt = 10;                  // surface probe: collider tags name the ground type
inline constexpr int kUnavoidableOffroadRegion = 11;  // surface probe: off-road nobody can avoid
inline constexpr int kPlayer = 12;
inline constexpr int kEnemy = 13;
inline constexpr int kWall = 14;                     // the rule-based driver's radar
inline constexpr int kKiRaycast = 15;                // the earlier track radar

}  // namespace GameLayers

// Names the layers above (engine::Layers::define); safe to call more than once.
void registerGameLayers();
