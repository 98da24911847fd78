// The desert buggy: an open tub on big wheels with a roll cage, the engine out in the back, a
// lamp bar on the cage and a spare tyre.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void desertBuggy(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.45f, 0.62f, 0.72f, 0.72f, -1.5f, 1.3f, -1.5f, 1.3f, kPaintWhite);  // floor tub
    p.paint.block(0.45f, 0.88f, 0.66f, 0.5f, 0.9f, 1.8f, 0.95f, 1.55f, kPaintWhite);   // nose
    if (d == Detail::LOD2) {
        p.paint.block(0.62f, 1.55f, 0.7f, 0.6f, -1.3f, 0.6f, -1.1f, 0.2f, kPaintWhite);
        return;
    }
    // Side pods and the engine block.
    for (float x : {-0.68f, 0.68f}) p.paint.box({x, 0.72f, -0.3f}, {0.14f, 0.2f, 1.7f}, kPaintShade);
    p.fixed.box({0.0f, 0.85f, -1.25f}, {0.9f, 0.45f, 0.6f}, kDarkGrey);
    // Roll cage: hoop, front posts, the roof rails and a sun roof panel.
    const float t = 0.07f;
    for (float x : {-0.6f, 0.6f}) {
        p.fixed.box({x, 1.08f, -0.9f}, {t, 0.92f, t}, kIron);
        p.fixed.block(0.62f, 1.55f, t * 0.5f, t * 0.5f, 0.55f, 0.62f, 0.15f, 0.22f, kIron, x);
        p.fixed.box({x, 1.55f, -0.35f}, {t, t, 1.2f}, kIron);
    }
    p.paint.box({0.0f, 1.58f, -0.35f}, {1.2f, 0.04f, 1.1f}, kPaintWhite);
    p.fixed.box({0.0f, 0.8f, -0.35f}, {0.9f, 0.35f, 0.45f}, kSeat);  // seats
    if (!smallParts(d)) return;
    for (float x : {-0.4f, -0.13f, 0.13f, 0.4f}) p.fixed.box({x, 1.66f, 0.2f}, {0.16f, 0.12f, 0.1f}, kHeadlight);
    p.fixed.cylinder(Axis::Z, {0.0f, 1.05f, -1.65f}, 0.36f, 0.2f, segmentsFor(d, 10), kTyre);  // spare tyre
    for (float x : {-0.25f, 0.25f}) p.fixed.cylinder(Axis::Y, {x, 1.25f, -1.1f}, 0.05f, 0.5f, 6, kSteel);  // exhausts
    p.fixed.box({0.0f, 0.6f, 1.82f}, {1.2f, 0.08f, 0.08f}, kIron);  // nudge bar
}

}  // namespace cargen::bodies
