// The opponents' plain car: a three-box saloon without trimmings, so the field reads as one kind.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void kiCar(BodyParts& p, Detail d) {
    using namespace palette;
    if (d == Detail::LOD2) {
        p.paint.block(0.3f, 0.8f, 0.85f, 0.85f, -2.0f, 2.0f, -1.95f, 1.95f, kPaintWhite);
        p.paint.block(0.8f, 1.32f, 0.78f, 0.66f, -1.2f, 0.9f, -0.9f, 0.4f, kPaintWhite);
        return;
    }
    // Lower body with a sloped nose and tail.
    p.paint.block(0.3f, 0.8f, 0.85f, 0.85f, -2.0f, 2.0f, -1.95f, 1.95f, kPaintWhite);
    p.fixed.block(0.8f, 1.3f, 0.78f, 0.68f, -1.2f, 0.9f, -0.9f, 0.4f, kGlass);
    p.paint.block(1.3f, 1.36f, 0.69f, 0.67f, -0.92f, 0.42f, -0.9f, 0.4f, kPaintWhite);
    // Bumpers.
    p.fixed.box({0.0f, 0.38f, 2.02f}, {1.68f, 0.16f, 0.08f}, kDarkGrey);
    p.fixed.box({0.0f, 0.38f, -2.02f}, {1.68f, 0.16f, 0.08f}, kDarkGrey);
    if (!smallParts(d)) return;
    for (float x : {-0.6f, 0.6f}) p.fixed.decal({x, 0.66f, 1.99f}, Axis::Z, 1.0f, {0.32f, 0.1f}, kHeadlight);
    // Side sills, a shade darker, and the roof antenna that marks the computer's cars.
    for (float x : {-0.86f, 0.86f}) p.paint.box({x, 0.36f, 0.0f}, {0.04f, 0.1f, 3.0f}, kPaintShade);
    p.fixed.box({0.3f, 1.56f, -0.7f}, {0.03f, 0.4f, 0.03f}, kDarkGrey);
}

}  // namespace cargen::bodies
