// Contrast and saturation colour map.
#include "engine/render/ColourAdjustment.h"

#include <algorithm>

namespace engine {

ColourAdjustment ColourAdjustment::make(float contrast, float saturation) {
    const float k = 1.0f + std::clamp(contrast, -100.0f, 100.0f) / 100.0f;
    const float s = 1.0f + std::clamp(saturation, -100.0f, 100.0f) / 100.0f;
    const glm::vec3 luma(0.2126f, 0.7152f, 0.0722f);
    // Saturation: c' = luma(c) + s (c - luma(c)). GLM matrices are column-major: m[col][row].
    glm::mat3 sat(0.0f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) sat[col][row] = (1.0f - s) * luma[col] + (row == col ? s : 0.0f);
    ColourAdjustment a;
    a.matrix = sat * k;
    // Contrast pivots on mid-grey; saturation leaves grey alone, so the offset passes through unchanged.
    a.offset = glm::vec3(0.5f * (1.0f - k));
    return a;
}

glm::vec3 ColourAdjustment::apply(glm::vec3 colour) const { return matrix * colour + offset; }

bool ColourAdjustment::isIdentity() const { return matrix == glm::mat3(1.0f) && offset == glm::vec3(0.0f); }

}  // namespace engine
