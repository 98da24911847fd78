// The rally hatchback: short and wide, with a roof spoiler, a bonnet scoop, a lamp pod on the
// bumper and start-number boards on the doors.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void compactRallyCar(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.28f, 0.78f, 0.86f, 0.86f, -1.8f, 1.85f, -1.78f, 1.7f, kPaintWhite);
    if (d == Detail::LOD2) {
        p.paint.block(0.78f, 1.3f, 0.8f, 0.7f, -1.75f, 0.75f, -1.55f, -0.05f, kPaintWhite);
        return;
    }
    // Hatchback cabin: steep tailgate, raked windscreen.
    p.fixed.block(0.78f, 1.28f, 0.8f, 0.7f, -1.75f, 0.75f, -1.55f, -0.05f, kGlass);
    p.paint.block(1.28f, 1.34f, 0.71f, 0.69f, -1.57f, -0.03f, -1.55f, -0.05f, kPaintWhite);
    // Roof spoiler on two struts.
    p.paint.box({0.0f, 1.46f, -1.62f}, {1.5f, 0.05f, 0.32f}, kPaintWhite);
    for (float x : {-0.5f, 0.5f}) p.fixed.box({x, 1.39f, -1.58f}, {0.05f, 0.1f, 0.12f}, kDarkGrey);
    // Wide arches, a shade darker.
    for (float x : {-0.84f, 0.84f})
        for (float z : {1.2f, -1.15f}) p.paint.box({x, 0.72f, z}, {0.14f, 0.1f, 0.9f}, kPaintShade);
    p.fixed.box({0.0f, 0.36f, 1.88f}, {1.7f, 0.18f, 0.1f}, kDarkGrey);
    p.fixed.box({0.0f, 0.36f, -1.82f}, {1.7f, 0.18f, 0.1f}, kDarkGrey);
    if (!smallParts(d)) return;
    // Bonnet scoop and the rally stripe over bonnet and roof.
    p.paint.block(0.78f, 0.86f, 0.22f, 0.18f, 0.45f, 1.05f, 0.5f, 0.9f, kPaintShade);
    p.fixed.decal({-0.38f, 0.785f, 1.22f}, Axis::Y, 1.0f, {0.16f, 0.9f}, kTyre);
    p.fixed.decal({-0.38f, 1.345f, -0.8f}, Axis::Y, 1.0f, {0.16f, 1.44f}, kTyre);
    // Four lamps on the bumper and the headlights.
    for (float x : {-0.54f, -0.18f, 0.18f, 0.54f}) p.fixed.cylinder(Axis::Z, {x, 0.55f, 1.8f}, 0.1f, 0.08f, 6, kAmber);
    for (float x : {-0.62f, 0.62f}) p.fixed.decal({x, 0.66f, 1.745f}, Axis::Z, 1.0f, {0.3f, 0.12f}, kHeadlight);
    // Start-number boards on both doors.
    for (float side : {-1.0f, 1.0f}) {
        p.fixed.decal({0.865f * side, 0.55f, -0.1f}, Axis::X, side, {0.5f, 0.34f}, kCream);
        p.fixed.decal({0.87f * side, 0.55f, -0.1f}, Axis::X, side, {0.1f, 0.22f}, kTyre);
    }
    p.fixed.cylinder(Axis::Z, {0.5f, 0.33f, -1.88f}, 0.05f, 0.12f, 6, kSteel);  // exhaust
}

}  // namespace cargen::bodies
