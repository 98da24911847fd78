// The hippie bus: a tall box on small wheels, a cream V on the nose, a window band all round, a
// roof rack with a surfboard and flower decals on the sides.
#include "cargen/CarBodies.h"
#include "cargen/Palette.h"

namespace cargen::bodies {

void smallBus(BodyParts& p, Detail d) {
    using namespace palette;
    p.paint.block(0.35f, 1.3f, 0.95f, 0.95f, -2.3f, 2.3f, -2.3f, 2.25f, kPaintWhite);
    if (d == Detail::LOD2) {
        p.paint.block(1.3f, 2.35f, 0.95f, 0.88f, -2.3f, 2.25f, -2.2f, 2.0f, kPaintWhite);
        return;
    }
    // Window band and the roof above it.
    p.fixed.block(1.3f, 1.95f, 0.94f, 0.9f, -2.28f, 2.24f, -2.24f, 2.12f, kGlass);
    p.paint.block(1.95f, 2.35f, 0.91f, 0.88f, -2.25f, 2.13f, -2.2f, 2.0f, kPaintWhite);
    // The cream V on the nose and the bumpers.
    p.fixed.hexahedron({glm::vec3(-0.9f, 1.25f, 2.31f), glm::vec3(0.9f, 1.25f, 2.31f), glm::vec3(0.9f, 1.25f, 2.33f),
                        glm::vec3(-0.9f, 1.25f, 2.33f), glm::vec3(-0.15f, 0.6f, 2.31f), glm::vec3(0.15f, 0.6f, 2.31f),
                        glm::vec3(0.15f, 0.6f, 2.33f), glm::vec3(-0.15f, 0.6f, 2.33f)},
                       kCream);
    p.fixed.box({0.0f, 0.42f, 2.36f}, {1.9f, 0.14f, 0.1f}, kCream);
    p.fixed.box({0.0f, 0.42f, -2.36f}, {1.9f, 0.14f, 0.1f}, kCream);
    // Roof rack with a surfboard.
    for (float z : {-1.5f, 0.0f, 1.3f}) p.fixed.box({0.0f, 2.42f, z}, {1.7f, 0.05f, 0.06f}, kDarkGrey);
    p.fixed.block(2.45f, 2.52f, 0.26f, 0.22f, -1.9f, 1.8f, -1.8f, 1.7f, kAmber);
    if (!smallParts(d)) return;
    for (float x : {-0.62f, 0.62f}) p.fixed.cylinder(Axis::Z, {x, 0.95f, 2.32f}, 0.16f, 0.06f, 8, kHeadlight);
    p.fixed.cylinder(Axis::Z, {0.0f, 0.95f, 2.33f}, 0.14f, 0.05f, 8, kChrome);  // badge
    // Flower decals: petals in a cross round a cream centre, three on each side.
    const glm::vec3 petals[3] = {{1.0f, 0.45f, 0.7f}, {0.35f, 0.8f, 0.9f}, kAmber};
    for (float side : {-1.0f, 1.0f})
        for (int f = 0; f < 3; ++f) {
            const glm::vec3 at(0.955f * side, 0.85f, -1.3f + 1.2f * static_cast<float>(f));
            p.fixed.decal(at + glm::vec3(0.004f * side, 0.0f, 0.0f), Axis::X, side, {0.16f, 0.16f}, kCream);
            p.fixed.decal(at, Axis::X, side, {0.5f, 0.14f}, petals[f]);
            p.fixed.decal(at, Axis::X, side, {0.14f, 0.5f}, petals[f]);
        }
}

}  // namespace cargen::bodies
