/*
 * Paints one square ripple tile by summing three sine waves into a height per pixel and blending
 * deep, open and crest blues by it, then returns the tile as PNG bytes.
 */
#include "trackgen/WaterTexture.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace trackgen {
namespace {

constexpr int kSize = 64;  // pixels; every wave below has a whole number of periods across it

}  // namespace

std::string waterTexturePng() {
    const glm::vec3 deep(0.13f, 0.30f, 0.52f), open(0.22f, 0.46f, 0.72f), crest(0.78f, 0.90f, 0.97f);
    engine::Image image(kSize, kSize);
    constexpr double k = 6.283185307179586 / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The weights 0.5, 0.3 and 0.2 add up to 1, so h stays within -1 to 1 and t within 0
            // to 1.
            const double h = 0.5 * std::sin(k * (2 * x + y)) + 0.3 * std::sin(k * (x - 3 * y) + 1.3) +
                             0.2 * std::sin(k * (5 * x + 2 * y) + 0.7);
            const float t = static_cast<float>((h + 1.0) * 0.5);
            glm::vec3 c = glm::mix(deep, open, glm::smoothstep(0.15f, 0.65f, t));
            c = glm::mix(c, crest, glm::smoothstep(0.80f, 0.93f, t));
            // Adding 0.5 before the cut to a byte rounds to the nearest value: 0.52 gives 132.6 +
            // 0.5, stored as 133.
            image.setPixel(x, y, glm::u8vec4(glm::vec4(c, 1.0f) * 255.0f + 0.5f));
        }
    const auto png = image.encodePng();
    return std::string(png.begin(), png.end());
}

std::string waterTexturePath(const std::string& scene) { return "Maps/" + scene + "/Textures/Water"; }

}  // namespace trackgen
