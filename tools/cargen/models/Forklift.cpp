// The forklift: a squat body with a heavy counterweight, an overhead guard on four posts, the
// mast and forks out in front and an amber beacon. It steers with its rear wheels.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void forklift(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.3f, 1.1f, 0.62f, 0.6f, -1.2f, 0.95f, -1.2f, 0.7f, kPaintWhite);     // body
    p.paint.box({0.0f, 2.12f, -0.3f}, {1.2f, 0.06f, 1.5f}, kPaintWhite);                // guard roof
    // The mast: two rails and the cross bars, open so the driver sees through.
    for (float x : {-0.42f, 0.42f}) p.fixed.box({x, 1.15f, 1.12f}, {0.1f, 2.1f, 0.12f}, kDarkGrey);
    p.fixed.box({0.0f, 2.15f, 1.12f}, {0.94f, 0.08f, 0.1f}, kDarkGrey);
    if (d == Detail::LOD2) {
        p.fixed.box({0.0f, 0.14f, 1.75f}, {0.8f, 0.06f, 1.1f}, kSteel);
        return;
    }
    p.fixed.block(0.3f, 1.25f, 0.6f, 0.55f, -1.6f, -1.15f, -1.5f, -1.2f, kIron);       // counterweight
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.95f, 0.35f}) p.fixed.box({x, 1.6f, z}, {0.07f, 1.0f, 0.07f}, kIron);
    p.fixed.box({0.0f, 1.35f, -0.5f}, {0.5f, 0.5f, 0.12f}, kSeat);                      // seat back
    p.fixed.box({0.0f, 1.15f, -0.3f}, {0.5f, 0.1f, 0.45f}, kSeat);
    p.fixed.block(1.1f, 1.55f, 0.04f, 0.03f, 0.35f, 0.45f, 0.15f, 0.25f, kIron);       // steering column
    p.fixed.box({0.0f, 1.3f, 1.12f}, {0.94f, 0.08f, 0.1f}, kDarkGrey);
    // Fork carriage and the two forks.
    p.fixed.box({0.0f, 0.5f, 1.22f}, {1.0f, 0.6f, 0.08f}, kIron);
    for (float x : {-0.3f, 0.3f}) {
        p.fixed.box({x, 0.14f, 1.8f}, {0.12f, 0.06f, 1.1f}, kSteel);
        p.fixed.box({x, 0.45f, 1.28f}, {0.12f, 0.62f, 0.06f}, kSteel);
    }
    if (!smallParts(d)) return;
    p.fixed.cylinder(Axis::Y, {0.4f, 2.22f, -0.9f}, 0.08f, 0.14f, 6, kAmber);          // beacon
    for (float side : {-1.0f, 1.0f})  // warning stripes on the counterweight
        for (int i = 0; i < 3; ++i)
            p.fixed.decal({0.3f * side - 0.2f + 0.2f * static_cast<float>(i), 0.75f, -1.565f}, Axis::Z, -1.0f,
                          {0.08f, 0.3f}, kAmber);
    for (float x : {-0.45f, 0.45f}) p.fixed.decal({x, 0.85f, 1.06f}, Axis::Z, 1.0f, {0.14f, 0.1f}, kHeadlight);
}

}  // namespace cargen::bodies
