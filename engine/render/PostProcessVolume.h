// Colour adjustments for the whole picture while enabled: contrast and saturation, each -100
// to 100. The first enabled volume wins. Template type "PostProcessVolume"; properties
// "contrast", "saturation", "colourAdjustments" (false: a profile without colour adjustments,
// which leaves the picture alone whatever the two numbers say).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class PostProcessVolume : public Component {
public:
    float contrast = 0.0f;
    float saturation = 0.0f;
    bool colourAdjustments = true;
};

}  // namespace engine
