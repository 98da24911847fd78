// The levitating car: a flat wedge with a bubble canopy and rear fins, four glowing hover pads
// where wheels would be and a glowing thruster in the tail.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void levitatingCar(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.35f, 0.72f, 0.92f, 0.78f, -2.0f, 2.05f, -1.8f, 1.0f, kPaintWhite);  // wedge
    if (d == Detail::LOD2) {
        p.fixed.block(0.72f, 1.1f, 0.6f, 0.35f, -1.0f, 0.8f, -0.6f, 0.3f, kGlass);
        return;
    }
    p.fixed.block(0.72f, 1.12f, 0.6f, 0.32f, -1.1f, 0.8f, -0.65f, 0.3f, kGlass);         // canopy
    for (float x : {-0.8f, 0.8f}) p.paint.block(0.72f, 1.2f, 0.05f, 0.03f, -2.0f, -1.3f, -2.05f, -1.75f, kPaintWhite, x);
    // Hover pads under the four corners.
    const int round = segmentsFor(d, 10);
    for (float x : {-0.75f, 0.75f})
        for (float z : {1.3f, -1.3f}) p.fixed.cylinder(Axis::Y, {x, 0.3f, z}, 0.32f, 0.1f, round, kGlow, 0.26f);
    p.fixed.cylinder(Axis::Z, {0.0f, 0.55f, -2.05f}, 0.2f, 0.16f, round, kDarkGrey);      // thruster
    if (!smallParts(d)) return;
    p.fixed.decal({0.0f, 0.55f, -2.135f}, Axis::Z, -1.0f, {0.24f, 0.24f}, kGlow);
    for (float side : {-1.0f, 1.0f}) p.fixed.decal({0.875f * side, 0.5f, 0.0f}, Axis::X, side, {3.4f, 0.04f}, kGlow);
}

}  // namespace cargen::bodies
