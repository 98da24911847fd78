// The LostKI scene's contents on a track whose ground is already built: the spawner with the
// track's route options, start transforms beside the road and the layers that block sight, and
// (for a person watching) the top views the camera coordinator switches between. The dev scene
// and the trainer's LostKI task build the same thing.
#pragma once

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "opponents/KiMode.h"

namespace engine {
class Scene;
}
class KISpawnerLostKi;

namespace LostKiScene {

KISpawnerLostKi& Build(engine::Scene& scene, AvailableMaps map, RaceDirection direction, KiMode mode, bool topViews);

}  // namespace LostKiScene
