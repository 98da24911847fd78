/*
 * Paints the icon by testing each pixel's centre against a list of shapes and encodes the result
 * as PNG. Later shapes cover earlier ones, so the order of the tests is the drawing order, from
 * sky to wheels.
 */
#include "cargen/WindowIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace cargen {
namespace {

constexpr int kSize = 64;

bool inBox(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool inCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

}  // namespace

std::string windowIconPng() {
    engine::Image icon(kSize, kSize, {0, 0, 0, 0});
    const float tilt = -0.26f;  // about 15 degrees: the phone leans, the road and the car with it
    const float c = std::cos(tilt), s = std::sin(tilt);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const float fx = static_cast<float>(px) + 0.5f, fy = static_cast<float>(py) + 0.5f;
            // A rounded square of sky as the background.
            const float edge = 10.0f;
            // qx and qy are the distances beyond an inner square of half-size 22. The corner pixel
            // gets 9.5 and 9.5, and 180.5 is over 100, so it stays transparent; the middle of an
            // edge gets 9.5 and 0 and is filled.
            const float qx = std::max(std::abs(fx - 32.0f) - (32.0f - edge), 0.0f);
            const float qy = std::max(std::abs(fy - 32.0f) - (32.0f - edge), 0.0f);
            if (qx * qx + qy * qy > edge * edge) continue;
            glm::u8vec4 colour{110, 178, 226, 255};
            // Tilted frame around the middle.
            const float x = c * (fx - 32.0f) - s * (fy - 32.0f);
            const float y = s * (fx - 32.0f) + c * (fy - 32.0f);
            if (y > 12.0f) colour = {96, 160, 72, 255};             // grass
            if (y > 12.0f && y < 24.0f) colour = {92, 92, 98, 255};  // road
            // Dashes of 6 with gaps of 6. Adding 64 keeps the value positive; fmod of a negative
            // number is negative, so the left part would become one solid line.
            if (y > 17.0f && y < 19.0f && std::fmod(x + 64.0f, 12.0f) < 6.0f) colour = {235, 235, 225, 255};
            // The car: body, cabin with its window, two wheels.
            if (inBox(x, y, -20.0f, -2.0f, 21.0f, 9.0f)) colour = {204, 40, 36, 255};
            if (inBox(x, y, -10.0f, -11.0f, 9.0f, -2.0f)) colour = {204, 40, 36, 255};
            if (inBox(x, y, -7.0f, -9.0f, 6.0f, -2.0f)) colour = {190, 226, 244, 255};
            if (inBox(x, y, 17.0f, 0.0f, 21.0f, 3.0f)) colour = {250, 220, 90, 255};  // headlight
            for (float wheel : {-11.0f, 12.0f}) {
                if (inCircle(x, y, wheel, 10.0f, 5.5f)) colour = {30, 30, 34, 255};
                if (inCircle(x, y, wheel, 10.0f, 2.2f)) colour = {180, 180, 186, 255};
            }
            icon.setPixel(px, py, colour);
        }
    const auto png = icon.encodePng();
    return std::string(png.begin(), png.end());
}

}  // namespace cargen
