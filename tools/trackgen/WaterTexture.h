// The water's surface picture: a small tiling PNG of ripples in the blues of open water with light
// crests, drawn over every pond and basin and scrolled by the scene (ScrollTexture).
#pragma once

#include <string>

namespace trackgen {

// Texture units per metre of water: one tile covers this many metres.
inline constexpr float kWaterTile_m = 7.0f;

// PNG bytes of the tile; the same bytes on every run.
std::string waterTexturePng();
// "Maps/<scene>/Textures/Water".
std::string waterTexturePath(const std::string& scene);

}  // namespace trackgen
