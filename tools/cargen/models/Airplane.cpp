// The airplane: a round fuselage with a canopy, straight wings with red tips, a tailplane and a
// fin. No wheels; the propeller on the nose is a part of its own.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"
#include "vehicles/VehicleCage.h"

namespace cargen::bodies {

void airplane(BodyParts& p, Detail d) {
    using namespace palette;
    const int round = segmentsFor(d, 10);
    // The fuselage is built round the propeller hub, which the cage places.
    const glm::vec3 hub = VehicleCage::kPropellorHubPosition;
    const float axisY = hub.y;
    p.paint.cylinder(Axis::Z, {0.0f, axisY, -0.25f}, 0.55f, 4.3f, round, kPaintWhite);
    p.paint.box({0.0f, 0.9f, 0.35f}, {6.6f, 0.1f, 1.1f}, kPaintWhite);  // wings
    if (d == Detail::LOD2) {
        p.paint.box({0.0f, 1.6f, -2.7f}, {0.1f, 0.8f, 0.5f}, kPaintWhite);
        return;
    }
    p.paint.cylinder(Axis::Z, {0.0f, axisY, hub.z - 0.35f}, 0.55f, 0.6f, round, kPaintWhite, 0.3f);  // nose
    p.paint.cylinder(Axis::Z, {0.0f, axisY, -2.75f}, 0.55f, 0.7f, round, kPaintWhite, 0.16f);  // tail cone
    p.paint.box({0.0f, 1.12f, -2.75f}, {2.6f, 0.06f, 0.45f}, kPaintWhite);                     // tailplane
    p.paint.block(1.1f, 2.0f, 0.04f, 0.03f, -3.05f, -2.45f, -3.05f, -2.8f, kPaintWhite);       // fin
    p.fixed.block(1.45f, 1.75f, 0.36f, 0.22f, -0.4f, 1.0f, -0.2f, 0.6f, kGlass);               // canopy
    for (float x : {-3.35f, 3.35f}) p.fixed.box({x, 0.9f, 0.35f}, {0.12f, 0.12f, 1.1f}, kBrakeRed);
    // Far away the propeller is part of the combined model: a still pair of blades.
    if (d != Detail::Full) p.fixed.box({0.0f, axisY, hub.z}, {0.12f, 1.7f, 0.03f}, kDarkGrey);
    if (!smallParts(d)) return;
    // Roundels on the wings and a band round the fuselage.
    for (float x : {-2.3f, 2.3f}) p.fixed.cylinder(Axis::Y, {x, 0.955f, 0.35f}, 0.36f, 0.01f, 8, kCream);
    p.fixed.cylinder(Axis::Z, {0.0f, axisY, -1.6f}, 0.56f, 0.2f, round, kTyre);
}

}  // namespace cargen::bodies
