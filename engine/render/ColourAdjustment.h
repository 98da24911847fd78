// Contrast and saturation as one affine colour map: out = matrix * in + offset.
// Both are affine in the colour, and blending is an affine mix, so applying the map in every
// world shader gives the same picture as a separate full-screen pass, at no extra fill cost.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct ColourAdjustment {
    glm::mat3 matrix{1.0f};
    glm::vec3 offset{0.0f};

    // contrast and saturation from -100 to 100 (0 leaves the picture alone; -100 saturation is
    // grey, -100 contrast flat mid-grey). Contrast applies first, then saturation.
    static ColourAdjustment make(float contrast, float saturation);
    glm::vec3 apply(glm::vec3 colour) const;
    bool isIdentity() const;
};

}  // namespace engine
