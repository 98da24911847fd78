// The steampunk car: a painted boiler up front with a brass face and a tall chimney, a wooden
// frame, a cab with a canopy on brass posts, pipes along the sides and a gear on each flank.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void steampunkCar(BodyParts& p, Detail d) {
    using namespace palette;
    const int round = segmentsFor(d, 10);
    p.fixed.box({0.0f, 0.55f, -0.05f}, {1.5f, 0.2f, 3.9f}, kWood);                              // frame
    p.paint.cylinder(Axis::Z, {0.0f, 1.1f, 0.85f}, 0.52f, 2.0f, round, kPaintWhite);             // boiler
    p.paint.box({0.0f, 1.15f, -1.15f}, {1.44f, 1.0f, 1.5f}, kPaintWhite);                        // cab
    if (d == Detail::LOD2) {
        p.fixed.box({0.0f, 1.9f, 1.5f}, {0.28f, 0.8f, 0.28f}, kIron);
        return;
    }
    p.fixed.cylinder(Axis::Z, {0.0f, 1.1f, 1.88f}, 0.46f, 0.06f, round, kBrass);                 // boiler face
    p.fixed.cylinder(Axis::Y, {0.0f, 1.9f, 1.5f}, 0.13f, 0.9f, segmentsFor(d, 8), kIron);        // chimney
    p.fixed.cylinder(Axis::Y, {0.0f, 2.38f, 1.5f}, 0.22f, 0.1f, segmentsFor(d, 8), kBrass, 0.26f);
    p.fixed.box({0.0f, 2.05f, -1.15f}, {1.6f, 0.06f, 1.8f}, kWood);                               // canopy
    for (float x : {-0.7f, 0.7f})
        for (float z : {-1.9f, -0.4f}) p.fixed.box({x, 1.85f, z}, {0.06f, 0.38f, 0.06f}, kBrass);
    for (float x : {-0.73f, 0.73f}) p.fixed.decal({x, 1.3f, -1.15f}, Axis::X, x, {1.2f, 0.4f}, kGlass);
    if (!smallParts(d)) return;
    for (float x : {-0.56f, 0.56f}) p.fixed.cylinder(Axis::Z, {x, 0.8f, 0.5f}, 0.05f, 2.4f, 6, kBrass);  // pipes
    for (float side : {-1.0f, 1.0f}) {
        p.fixed.cylinder(Axis::X, {0.75f * side, 1.0f, -1.15f}, 0.3f, 0.04f, 8, kBrass);  // gear
        p.fixed.cylinder(Axis::X, {0.78f * side, 1.0f, -1.15f}, 0.1f, 0.04f, 6, kIron);
    }
    for (float x : {-0.5f, 0.5f}) p.fixed.cylinder(Axis::Z, {x, 1.0f, 1.95f}, 0.1f, 0.1f, 6, kHeadlight);  // lanterns
}

}  // namespace cargen::bodies
