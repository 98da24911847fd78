// The ears of the scene: put it on the camera object and every 3D source is placed, attenuated
// and doppler-shifted relative to that object's pose and motion. The first active listener wins;
// without one the world origin listens, looking along +z.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine
