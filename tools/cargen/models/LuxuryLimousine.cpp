// The stretched limousine: a long low body, a long glasshouse with a centre pillar, chrome grille,
// side strips and a bonnet ornament.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void luxuryLimousine(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.3f, 0.82f, 0.93f, 0.92f, -3.1f, 3.1f, -3.05f, 3.0f, kPaintWhite);
    if (d == Detail::LOD2) {
        p.paint.block(0.82f, 1.32f, 0.86f, 0.76f, -2.2f, 1.4f, -1.9f, 0.9f, kPaintWhite);
        return;
    }
    p.fixed.block(0.82f, 1.3f, 0.86f, 0.76f, -2.2f, 1.4f, -1.9f, 0.9f, kGlass);
    p.paint.block(1.3f, 1.36f, 0.77f, 0.75f, -1.92f, 0.92f, -1.9f, 0.9f, kPaintWhite);
    // The centre pillar splits the glasshouse into two cabins.
    for (float x : {-0.82f, 0.82f}) p.paint.box({x, 1.06f, -0.5f}, {0.06f, 0.48f, 0.2f}, kPaintWhite);
    // Chrome grille and bumpers.
    p.fixed.box({0.0f, 0.58f, 3.1f}, {0.8f, 0.3f, 0.06f}, kChrome);
    p.fixed.box({0.0f, 0.36f, 3.12f}, {1.8f, 0.12f, 0.08f}, kChrome);
    p.fixed.box({0.0f, 0.36f, -3.12f}, {1.8f, 0.12f, 0.08f}, kChrome);
    if (!smallParts(d)) return;
    for (float side : {-1.0f, 1.0f}) p.fixed.decal({0.935f * side, 0.6f, 0.0f}, Axis::X, side, {5.6f, 0.05f}, kChrome);
    for (float x : {-0.68f, 0.68f}) p.fixed.decal({x, 0.64f, 3.065f}, Axis::Z, 1.0f, {0.34f, 0.12f}, kHeadlight);
    p.fixed.block(0.82f, 0.96f, 0.04f, 0.01f, 2.7f, 2.85f, 2.76f, 2.8f, kChrome);  // bonnet ornament
    // Boot lid a shade darker, and the twin exhausts.
    p.paint.block(0.82f, 0.86f, 0.86f, 0.84f, -3.0f, -2.2f, -2.95f, -2.25f, kPaintShade);
    for (float x : {-0.5f, 0.5f}) p.fixed.cylinder(Axis::Z, {x, 0.34f, -3.14f}, 0.05f, 0.14f, 6, kChrome);
}

}  // namespace cargen::bodies
