/*
 * Turns the road and terrain models into coloured triangle meshes and then into the template nodes
 * that show them. Shapes are put together from boxes, cones and painted quads, and these pass
 * through one triangle helper that settles which way a face looks. sceneryMeshes walks the lap,
 * picks and places props by dice, then groups them into parts with detail levels; sceneryNode
 * takes those parts, in the same order, and refers to their meshes by name. Props and horizon draw
 * from separate dice, both started from the design's seed, so the order of draws decides how
 * things look.
 */
#include "trackgen/Scenery.h"

#include "trackgen/TrackElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace trackgen {
namespace {

constexpr float kPaintLift_m = 0.025f;   // above the road: no fighting with its depth
constexpr float kEdgeLineWidth_m = 0.3f;
constexpr float kEdgeLineInset_m = 0.35f;  // from the road's edge
constexpr float kKerbWidth_m = 1.0f;
// The limit is a radius of 70 m: a 50 m bend has curvature 0.02, above 0.0143, and gets kerbs,
// while a 100 m bend has 0.01 and keeps its edge lines.
constexpr double kKerbCurvature = 1.0 / 70.0;  // 1/m: bends tighter than this get kerbs
// Measured from the higher end of the gantry to the top of the banner, so the clear height below
// the 1.8 m board is 4.7 m there.
constexpr float kGantryHeight_m = 6.5f;
// Props come in one mesh per this much of the lap: each is one draw, and the parts out of view are
// not drawn at all.
constexpr double kPropsPartLength_m = 300.0;
// How far beyond a props part's edge each detail level reaches (metres, with the HIGH setting).
constexpr float kFullDetail_m = 40.0f;
constexpr float kLessDetail_m = 150.0f;
constexpr float kLandmarks_m = 600.0f;

const glm::vec3 kWhite(0.93f, 0.93f, 0.9f);
const glm::vec3 kKerbRed(0.78f, 0.12f, 0.1f);
const glm::vec3 kDark(0.12f, 0.12f, 0.14f);
const glm::vec3 kPost(0.55f, 0.56f, 0.6f);

// splitmix64 on the design's seed: the same props on every platform.
class Dice {
public:
    // The seed is spread by an odd multiplier and shifted, so neighbouring seeds start far apart
    // and seed 0 does not start from a zero state.
    explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x51ED27ull) {}
    // Takes the top 53 bits of the mixed state, which a double holds exactly, and scales them to
    // 0..1. The last cast to float can round up to 1 itself, so an index made from a draw needs a
    // wrap, as the colour pick in containerStack has.
    float unit() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ull << 53));
    }
    // Uses up exactly one draw. Adding, removing or reordering a draw shifts the values that
    // everything later in the same sequence gets.
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

// A triangle facing away from `inside` (a point within the solid it bounds).
void outwardTriangle(MeshBuilder& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside,
                     const glm::vec3& colour) {
    // The normal is compared with the direction from the inner point to the triangle's middle. A
    // negative product means it looks inward, and swapping b and c turns it round. Callers may
    // therefore list corners in either direction, but `inside` must not lie in the triangle's
    // plane, where the product is zero and the given order simply stays.
    const glm::vec3 n = glm::cross(b - a, c - a);
    const bool flip = glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f;
    // Each triangle adds three vertices of its own, since colour is stored per vertex and
    // neighbouring faces often differ in shade.
    const uint32_t ia = m.addVertex(a, colour);
    const uint32_t ib = m.addVertex(flip ? c : b, colour);
    const uint32_t ic = m.addVertex(flip ? b : c, colour);
    m.addTriangle(ia, ib, ic);
}

// An upward-facing strip on the road between two lateral offsets of two frames.
void paintQuad(MeshBuilder& m, const RoadFrame& f0, const RoadFrame& f1, float from_m, float to_m, const glm::vec3& colour) {
    // The corners run round the quad (out along one edge, back along the other), so that the two
    // triangles split on a-c cover it without overlap.
    const glm::vec3 a = f0.at(from_m, kPaintLift_m), b = f1.at(from_m, kPaintLift_m);
    const glm::vec3 c = f1.at(to_m, kPaintLift_m), d = f0.at(to_m, kPaintLift_m);
    // A point one metre under the middle serves as the inside, which makes both triangles face up
    // whichever of the two offsets is larger.
    const glm::vec3 below = (a + c) * 0.5f - glm::vec3(0, 1, 0);
    outwardTriangle(m, a, b, c, below, colour);
    outwardTriangle(m, a, c, d, below, colour);
}

// A box standing on `base`, turned by yaw about the vertical.
void box(MeshBuilder& m, const glm::vec3& base, const glm::vec3& size, float yaw_rad, const glm::vec3& colour) {
    // With yaw 0 the box's width lies on world x and its depth on world z. A yaw of
    // atan2(forward.x, forward.z) brings the depth onto the forward direction, so the width then
    // lies across the road.
    const glm::vec3 ax(std::cos(yaw_rad), 0, -std::sin(yaw_rad)), az(std::sin(yaw_rad), 0, std::cos(yaw_rad));
    // The index's bits choose the side: bit 0 for +x, bit 1 for the top, bit 2 for +z. Corner 5
    // (binary 101) is thus at +x, at the bottom, at +z. The face table below relies on this
    // numbering.
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = base + ax * ((i & 1) ? 0.5f : -0.5f) * size.x + glm::vec3(0, (i & 2) ? size.y : 0.0f, 0) +
                    az * ((i & 4) ? 0.5f : -0.5f) * size.z;
    const glm::vec3 inside = base + glm::vec3(0, size.y * 0.5f, 0);
    // No bottom face: every box stands on the ground or on another.
    const int faces[5][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each row of the table goes round its face, so the split along corners 0 and 2 gives two
    // halves. The direction of travel does not matter, because outwardTriangle corrects it.
    for (const auto& f : faces) {
        outwardTriangle(m, corner[f[0]], corner[f[1]], corner[f[2]], inside, colour);
        outwardTriangle(m, corner[f[0]], corner[f[2]], corner[f[3]], inside, colour);
    }
}

// A pointed cone of `sides` faces (a fir's crown, a dune's peak), its base at `base`.
void cone(MeshBuilder& m, const glm::vec3& base, float radius, float height, int sides, float turn, const glm::vec3& colour) {
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    // A point on the axis at 30% of the height is inside the solid for any positive radius and
    // height. The base is left open, so a cone has to be sunk into something or seen from above.
    const glm::vec3 inside = base + glm::vec3(0, height * 0.3f, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = turn + 6.2831853f * i / sides, a1 = turn + 6.2831853f * (i + 1) / sides;
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
        // Every other face is a tenth darker, which keeps the edges visible in flat light. With an
        // odd number of sides the first and last face, which touch, are both dark.
        outwardTriangle(m, p0, p1, apex, inside, colour * (0.9f + 0.1f * static_cast<float>(i % 2)));
    }
}

// The parts overlap and add up to the drawn height. At h = 8 the trunk ends at 2.4 m, the lower
// crown runs from 2 to 6 m and the upper one from 4 to 8 m, so no open cone base is left without
// something inside it.
void tree(MeshBuilder& m, const glm::vec3& at, Dice& dice) {
    const float h = dice.between(5.0f, 9.0f);
    box(m, at, {0.5f, h * 0.3f, 0.5f}, dice.between(0, 3), {0.4f, 0.27f, 0.15f});
    const glm::vec3 green(dice.between(0.13f, 0.2f), dice.between(0.38f, 0.5f), dice.between(0.14f, 0.2f));
    cone(m, at + glm::vec3(0, h * 0.25f, 0), h * 0.28f, h * 0.5f, 6, dice.between(0, 1), green);
    cone(m, at + glm::vec3(0, h * 0.5f, 0), h * 0.2f, h * 0.5f, 6, dice.between(0, 1), green * 1.1f);
}

void bush(MeshBuilder& m, const glm::vec3& at, Dice& dice) {
    const float r = dice.between(0.8f, 1.6f);
    // Sunk by 0.2 m, so that ground falling away under the rim does not show the open base at
    // once.
    cone(m, at - glm::vec3(0, 0.2f, 0), r, r * 1.1f, 5, dice.between(0, 1), {0.25f, 0.45f, 0.18f});
}

// Starts at `at` and runs one way from there instead of being centred: posts stand at 0, 2.5, 5
// and 7.5 m. This is why sceneryMeshes gives a fence a reach of 8 m.
void fence(MeshBuilder& m, const glm::vec3& at, float yaw, Dice& dice) {
    const glm::vec3 along(std::cos(yaw), 0, -std::sin(yaw));
    const glm::vec3 wood(0.55f, 0.4f, 0.25f);
    for (int i = 0; i < 4; ++i) box(m, at + along * (i * 2.5f), {0.2f, 1.2f, 0.2f}, yaw, wood);
    // Both rails are centred at 3.75 m, half of the 7.5 m between the outer posts, and at 7.8 m
    // long they stick out 0.15 m past each outer post's middle.
    box(m, at + along * 3.75f + glm::vec3(0, 0.8f, 0), {7.8f, 0.15f, 0.12f}, yaw, wood * dice.between(0.9f, 1.0f));
    box(m, at + along * 3.75f + glm::vec3(0, 0.4f, 0), {7.8f, 0.15f, 0.12f}, yaw, wood);
}

void farm(MeshBuilder& m, const glm::vec3& at, float yaw) {
    box(m, at, {9.0f, 4.5f, 6.0f}, yaw, {0.62f, 0.16f, 0.12f});                        // barn
    box(m, at + glm::vec3(0, 4.5f, 0), {9.4f, 1.6f, 4.0f}, yaw, {0.3f, 0.28f, 0.26f});  // roof ridge
    const glm::vec3 side(std::sin(yaw), 0, std::cos(yaw));
    // Eight metres along the barn's depth direction: the barn's wall is at 3 m and the tower's
    // near face at 6.5 m, leaving a gap of 3.5 m.
    box(m, at + side * 8.0f, {3.0f, 12.0f, 3.0f}, yaw, {0.85f, 0.82f, 0.75f});  // mill tower
    box(m, at + side * 8.0f + glm::vec3(0, 11.0f, -1.8f), {9.0f, 0.8f, 0.3f}, yaw + 0.6f, {0.5f, 0.35f, 0.2f});
    box(m, at + side * 8.0f + glm::vec3(0, 11.0f, -1.8f), {0.8f, 9.0f, 0.3f}, yaw + 0.6f, {0.5f, 0.35f, 0.2f});
}

void cactus(MeshBuilder& m, const glm::vec3& at, Dice& dice) {
    const glm::vec3 green(0.3f, 0.5f, 0.25f);
    const float h = dice.between(2.5f, 5.0f);
    box(m, at, {0.6f, h, 0.6f}, 0.0f, green);
    // The arm spans 0.15 to 1.05 m from the axis, so it starts inside the trunk, whose side is at
    // 0.3 m. The upright piece then rises from 45% to 80% of the height.
    box(m, at + glm::vec3(0.6f, h * 0.45f, 0), {0.9f, 0.45f, 0.45f}, 0.0f, green);
    box(m, at + glm::vec3(0.9f, h * 0.45f, 0), {0.45f, h * 0.35f, 0.45f}, 0.0f, green);
}

void rockArch(MeshBuilder& m, const glm::vec3& at, float yaw, Dice& dice) {
    const glm::vec3 rock(0.62f, 0.38f, 0.24f);
    const glm::vec3 along(std::cos(yaw), 0, -std::sin(yaw));
    const float h = dice.between(6.0f, 10.0f);
    box(m, at - along * 4.0f, {2.5f, h, 2.5f}, yaw, rock);
    box(m, at + along * 4.0f, {2.5f, h, 2.5f}, yaw + 0.2f, rock * 0.92f);
    // The lintel starts half a metre below the pillars' tops, which hides the joint. Its 11 m
    // length reaches 5.5 m each way, just past the pillars' outer faces at 5.25 m.
    box(m, at + glm::vec3(0, h - 0.5f, 0), {11.0f, 2.2f, 2.6f}, yaw, rock * 1.05f);
}

void dune(MeshBuilder& m, const glm::vec3& at, Dice& dice) {
    // Half a metre goes under the ground, because a base this wide would otherwise show its open
    // rim on uneven terrain.
    cone(m, at - glm::vec3(0, 0.5f, 0), dice.between(8.0f, 14.0f), dice.between(3.0f, 6.0f), 7, dice.between(0, 1),
         {0.86f, 0.72f, 0.48f});
}

void containerStack(MeshBuilder& m, const glm::vec3& at, float yaw, Dice& dice) {
    const glm::vec3 colours[] = {{0.75f, 0.2f, 0.15f}, {0.15f, 0.35f, 0.65f}, {0.85f, 0.6f, 0.15f}, {0.2f, 0.5f, 0.3f}};
    // The cast drops the fraction: a draw of 0.2 gives one container, 0.5 gives 1 + 1 = 2 and 0.7
    // gives 1 + 2 = 3.
    const int levels = 1 + static_cast<int>(dice.unit() * 3.0f);
    // Levels are 2.6 m apart for boxes of 2.55 m, and each is turned by up to 0.05 radians (about
    // 3 degrees) on its own, so the stack looks set down by hand.
    for (int i = 0; i < levels; ++i)
        box(m, at + glm::vec3(0, i * 2.6f, 0), {12.0f, 2.55f, 2.4f}, yaw + dice.between(-0.05f, 0.05f),
            colours[static_cast<int>(dice.unit() * 4.0f) % 4]);
}

void crane(MeshBuilder& m, const glm::vec3& at, float yaw) {
    const glm::vec3 yellow(0.9f, 0.7f, 0.1f);
    const glm::vec3 along(std::cos(yaw), 0, -std::sin(yaw));
    box(m, at + along * -3.0f, {1.0f, 22.0f, 1.0f}, yaw, yellow);
    box(m, at + along * 3.0f, {1.0f, 22.0f, 1.0f}, yaw, yellow);
    // The beam is 26 m long and centred 6 m off the legs, so it runs from 7 m on one side to 19 m
    // on the other. The reach of 20 m in sceneryMeshes covers the long end even where it points at
    // the road; lengthen one and the other must follow.
    box(m, at + glm::vec3(0, 22.0f, 0) + glm::vec3(std::sin(yaw), 0, std::cos(yaw)) * 6.0f, {8.0f, 1.5f, 26.0f}, yaw, yellow);
    box(m, at + glm::vec3(0, 23.5f, 0), {3.0f, 2.5f, 3.0f}, yaw, {0.3f, 0.3f, 0.32f});
}

void warehouse(MeshBuilder& m, const glm::vec3& at, float yaw, Dice& dice) {
    const float g = dice.between(0.55f, 0.7f);
    box(m, at, {24.0f, 9.0f, 14.0f}, yaw, {g, g, g * 1.05f});
    box(m, at + glm::vec3(0, 9.0f, 0), {24.5f, 1.2f, 8.0f}, yaw, {0.35f, 0.4f, 0.45f});
}

void bollard(MeshBuilder& m, const glm::vec3& at) {
    box(m, at, {0.5f, 0.9f, 0.5f}, 0.0f, {0.2f, 0.2f, 0.22f});
    box(m, at + glm::vec3(0, 0.9f, 0), {0.6f, 0.2f, 0.6f}, 0.0f, {0.9f, 0.75f, 0.1f});
}

// `at` is the middle of the front row, and the rows go back from it along the box's depth
// direction. The caller's yaw decides whether that leads away from the road.
void grandstand(MeshBuilder& m, const glm::vec3& at, float yaw, Dice& dice) {
    const glm::vec3 back(std::sin(yaw), 0, std::cos(yaw));
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 seat = i % 2 ? glm::vec3(0.2f, 0.35f, 0.7f) : glm::vec3(0.85f, 0.85f, 0.85f);
        // Each row is a block from the ground up, 1 m high at the front and 5 m at the back, so
        // there is no gap to see under the seats.
        box(m, at + back * (i * 1.2f), {20.0f, 1.0f + i * 1.0f, 1.2f}, yaw, seat * dice.between(0.9f, 1.0f));
    }
    box(m, at + back * 3.0f + glm::vec3(0, 7.0f, 0), {21.0f, 0.4f, 7.0f}, yaw, {0.8f, 0.15f, 0.12f});  // roof
}

void tyreWall(MeshBuilder& m, const glm::vec3& at, float yaw) {
    const glm::vec3 along(std::cos(yaw), 0, -std::sin(yaw));
    // The offsets run from -3.2 to 3.2 m, which centres the wall on `at`. A step of 1.6 m leaves
    // the 1.5 m blocks a little room, and the odd ones are turned as well as white.
    for (int i = 0; i < 5; ++i)
        box(m, at + along * (i * 1.6f - 3.2f), {1.5f, 1.0f, 1.5f}, yaw + 0.3f * (i % 2), i % 2 ? kWhite : kDark);
}

void marshalPost(MeshBuilder& m, const glm::vec3& at, float yaw) {
    box(m, at, {2.2f, 2.4f, 2.2f}, yaw, {0.9f, 0.9f, 0.88f});
    box(m, at + glm::vec3(0, 2.4f, 0), {2.6f, 0.3f, 2.6f}, yaw, {0.2f, 0.5f, 0.25f});
    // The pole stands on the roof, whose top is at 2.4 + 0.3 = 2.7 m, and ends at 4.3 m, just
    // above the flag's upper edge at 4.25 m.
    box(m, at + glm::vec3(1.0f, 2.7f, 0), {0.08f, 1.6f, 0.08f}, yaw, kDark);
    box(m, at + glm::vec3(1.3f, 3.8f, 0), {0.6f, 0.45f, 0.05f}, yaw, {0.95f, 0.8f, 0.1f});
}

void palm(MeshBuilder& m, const glm::vec3& at, Dice& dice) {
    const float h = dice.between(5.0f, 8.0f);
    box(m, at, {0.45f, h, 0.45f}, dice.between(0, 3), {0.5f, 0.38f, 0.22f});
    // Each blade passes through the trunk's top and sticks out both ways, so four of them, an
    // eighth of a turn apart, look like eight fronds.
    for (int i = 0; i < 4; ++i)
        box(m, at + glm::vec3(0, h, 0), {4.5f, 0.2f, 0.9f}, i * 0.785f + dice.between(0, 0.3f), {0.2f, 0.5f, 0.2f});
}

}  // namespace

MeshBuilder roadMarkingsMesh(const RoadModel& road) {
    MeshBuilder m;
    const auto& sections = road.sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const RoadFrame& f0 = sections[i];
        // The remainder joins the last section to the first, so the markings close round the lap.
        const RoadFrame& f1 = sections[(i + 1) % sections.size()];
        const double curvature = road.smoothCurvatureAt(f0.s);
        const float h0 = f0.width_m * 0.5f, h1 = f1.width_m * 0.5f;
        // Both ends of a strip use the same offset, and the smaller half width keeps it on the
        // road where the width changes from one section to the next.
        const float h = std::min(h0, h1);
        // The absolute value treats left and right bends alike. With a 10 m road the kerbs cover 4
        // to 5 m from the centre line; otherwise the line covers 4.35 to 4.65 m. A section gets
        // one or the other, so the two never lie in the same plane on top of each other.
        if (std::abs(curvature) > kKerbCurvature) {
            // Kerbs in blocks of one section, alternating red and white.
            const glm::vec3 colour = i % 2 ? kWhite : kKerbRed;
            paintQuad(m, f0, f1, -h, -h + kKerbWidth_m, colour);
            paintQuad(m, f0, f1, h - kKerbWidth_m, h, colour);
        } else {
            paintQuad(m, f0, f1, -h + kEdgeLineInset_m, -h + kEdgeLineInset_m + kEdgeLineWidth_m, kWhite);
            paintQuad(m, f0, f1, h - kEdgeLineInset_m - kEdgeLineWidth_m, h - kEdgeLineInset_m, kWhite);
        }
    }
    return m;
}

MeshBuilder itemBoxMesh(float size_m) {
    MeshBuilder m;
    const float h = size_m * 0.5f;
    // A box stands on its base, so the base goes half an edge below the origin to put the cube's
    // middle there. As with every box there is no bottom face.
    box(m, {0.0f, -h, 0.0f}, glm::vec3(size_m), 0.0f, {0.98f, 0.62f, 0.1f});
    const glm::vec3 centre(0.0f);
    // The mark: a diamond standing just off each face (sides and top), half the face across.
    const glm::vec3 normals[5] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}};
    for (const glm::vec3& n : normals) {
        // u and v span the face. On the top face the cross product with the up axis would be zero,
        // so the x axis is taken instead.
        const glm::vec3 u = n.y != 0.0f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
        const glm::vec3 v = glm::cross(n, u);
        // One centimetre off the face keeps the mark from fighting with its depth. For a 1 m box
        // the mark lies 0.51 m from the centre and its points 0.275 m from the face's middle.
        const glm::vec3 mid = n * (h + 0.01f);
        const float r = h * 0.55f;
        const glm::vec3 corners[4] = {mid + u * r, mid + v * r, mid - u * r, mid - v * r};
        outwardTriangle(m, corners[0], corners[1], corners[2], centre, kWhite);
        outwardTriangle(m, corners[0], corners[2], corners[3], centre, kWhite);
    }
    return m;
}

MeshBuilder startGantryMesh(const RoadModel& road) {
    MeshBuilder m;
    const RoadFrame f = road.frameAt(0.0);
    // One metre past the shoulder. It also keeps the banner at least 2 m long for widths that are
    // not negative, so the count of squares below cannot be zero.
    const float reach = f.width_m * 0.5f + road.design().shoulderWidth_m + 1.0f;
    const float yaw = std::atan2(f.forward.x, f.forward.z);
    const glm::vec3 left = f.at(-reach), right = f.at(reach);
    const float top = std::max(left.y, right.y) + kGantryHeight_m;
    // The posts start 1 m under the surface and are 1 m longer for it, so both end at `top` even
    // on a banked road. With ends at heights 2 and 3, top is 9.5 and the posts are 8.5 and 7.5 m
    // long.
    box(m, left - glm::vec3(0, 1.0f, 0), {0.8f, top - left.y + 1.0f, 0.8f}, yaw, kPost);
    box(m, right - glm::vec3(0, 1.0f, 0), {0.8f, top - right.y + 1.0f, 0.8f}, yaw, kPost);
    // The banner: a dark board across the road with two rows of white squares on both faces.
    constexpr float kBoard_m = 1.8f, kThickness_m = 0.3f, kSquare_m = 1.2f;
    glm::vec3 middle = f.centre;
    middle.y = top - kBoard_m;
    box(m, middle, {2.0f * reach, kBoard_m, kThickness_m}, yaw, kDark);
    // The count is rounded down and the squares are then stretched to fill the board: a 16 m
    // banner gives 13 squares of about 1.23 m, with no sliver at the end.
    const int squares = static_cast<int>(2.0f * reach / kSquare_m);
    const float square = 2.0f * reach / static_cast<float>(squares);
    const float rowHeight = kBoard_m * 0.5f;
    for (const float face : {-1.0f, 1.0f}) {
        // Half the board's thickness plus a centimetre, so the squares stand clear of the face on
        // either side.
        const glm::vec3 out = f.forward * face * (kThickness_m * 0.5f + 0.01f);
        for (int row = 0; row < 2; ++row)
            for (int i = row % 2; i < squares; i += 2) {
                const glm::vec3 left0 = middle + out + f.right * (-reach + i * square) + glm::vec3(0, row * rowHeight, 0);
                const glm::vec3 right0 = left0 + f.right * square;
                const glm::vec3 up(0, rowHeight, 0);
                const glm::vec3 behind = middle;  // the board's inside: the squares face away from it
                outwardTriangle(m, left0, right0, right0 + up, behind, kWhite);
                outwardTriangle(m, left0, right0 + up, left0 + up, behind, kWhite);
            }
    }
    return m;
}

std::vector<PropPart> sceneryMeshes(const RoadModel& road, const Terrain& terrain) {
    // Each placed prop with the last detail level it still shows in.
    struct Placed {
        MeshBuilder mesh;
        int lastLevel;
    };
    std::vector<std::vector<Placed>> placed;
    std::vector<PropPart> parts;
    const TrackDesign& d = road.design();
    // A design without scenery gives no parts, and sceneryNode then leaves out the "Props" node.
    if (!d.scenery) return parts;
    const SceneryDesign& s = *d.scenery;
    Dice dice(static_cast<uint64_t>(d.seed));
    // Four metres inside the ground's edge, so a prop is not placed right on the rim.
    const glm::vec2 lo = terrain.minCorner() + 4.0f, hi = terrain.maxCorner() - 4.0f;
    int count = 0;
    // The spacing must be above zero for the walk to end. Each stop offers one place on either
    // side of the road.
    for (double along = 0.0; along < road.length(); along += s.spacing_m) {
        const RoadFrame f = road.frameAt(along);
        // A stop at 650 m falls in part 2. Parts that end up with no props stay empty here and are
        // skipped below, so the index of a finished part need not match its stretch of the lap.
        const size_t part = static_cast<size_t>(along / kPropsPartLength_m);
        if (placed.size() <= part) placed.resize(part + 1);
        for (const float side : {-1.0f, 1.0f}) {
            MeshBuilder m;
            // Counted before the place is checked, so a rejected place still moves the rhythm of
            // the landmarks on.
            ++count;
            const float pick = dice.unit();
            // The product of two draws leans toward zero: the mean is 7.5 m instead of 15 m, which
            // gathers props near the road and leaves a few far out.
            const float spread = dice.between(0.0f, 30.0f) * dice.unit();
            const float yaw = std::atan2(f.forward.x, f.forward.z) + dice.between(-0.2f, 0.2f);
            // The prop's kind and how far it reaches from where it stands (metres).
            enum Kind { Tree, Bush, Fence, Farm, Cactus, Arch, Dune, Stack, Crane, Warehouse, Bollard, Stand, Tyres, Post, Palm };
            Kind kind = Tree;
            // The counter overrides the draw for the big pieces, spacing them evenly instead of by
            // luck. The divisors are odd and places alternate sides, so the pieces do too: farms
            // fall on count 5 on the left, then 42 on the right.
            switch (s.theme) {
                case SceneryTheme::Hills: kind = count % 37 == 5 ? Farm : pick < 0.55f ? Tree : pick < 0.8f ? Bush : Fence; break;
                case SceneryTheme::Desert: kind = count % 23 == 7 ? Arch : pick < 0.55f ? Cactus : Dune; break;
                case SceneryTheme::Port:
                    kind = count % 19 == 3 ? Crane : pick < 0.5f ? Stack : pick < 0.75f ? Warehouse : Bollard;
                    break;
                case SceneryTheme::Circuit: kind = count % 13 == 2 ? Stand : pick < 0.45f ? Tyres : pick < 0.7f ? Post : Tree; break;
                case SceneryTheme::Lake: kind = pick < 0.5f ? Palm : pick < 0.8f ? Bush : Tree; break;
            }
            const float reach = kind == Farm ? 14.0f : kind == Crane ? 20.0f : kind == Warehouse ? 15.0f
                              : kind == Stand ? 12.0f : kind == Dune ? 14.0f : kind == Arch ? 7.0f
                              : kind == Stack ? 7.0f : kind == Fence ? 8.0f : 3.0f;
            // For a 10 m road with 2 m shoulders and 3 m clearance, a fence (reach 8) stands at
            // least 5 + 2 + 3 + 8 = 18 m from the centre line and a bollard (reach 3) at least 13
            // m. A new kind larger than 3 m needs its own entry in the reach above.
            const float nearest = f.width_m * 0.5f + d.shoulderWidth_m + s.clearance_m + reach;
            const glm::vec3 flat = f.centre + f.right * (side * (nearest + spread));
            const glm::vec2 xz(flat.x, flat.z);
            // Every bend brings the road back somewhere: nothing within the clearance of any part of it.
            if (road.project(xz).distance_m < nearest - 0.5f) continue;
            if (glm::any(glm::lessThan(xz, lo)) || glm::any(glm::greaterThan(xz, hi))) continue;
            // The margin grows with the prop: a tree keeps 5 m from a pond's edge, a crane 22 m.
            bool wet = false;
            for (const auto& pond : d.ponds) wet = wet || pond.distanceFromEdge(xz) < reach + 2.0f;
            if (wet) continue;
            // The flat vector's y is the world's z. The height is taken at this one point, so wide
            // props stay level on sloping ground.
            const glm::vec3 at(xz.x, terrain.heightAt(xz), xz.y);
            // Boxes are built with their length across (x); long props turn a quarter to lie along the road,
            // and a grandstand half round more on the left, so its tiers rise away from the road.
            const float alongRoad = yaw + 1.5707963f;
            switch (kind) {
                case Tree: tree(m, at, dice); break;
                case Bush: bush(m, at, dice); break;
                case Fence: fence(m, at, alongRoad, dice); break;
                case Farm: farm(m, at, alongRoad); break;
                case Cactus: cactus(m, at, dice); break;
                case Arch: rockArch(m, at, alongRoad, dice); break;
                case Dune: dune(m, at, dice); break;
                case Stack: containerStack(m, at, alongRoad, dice); break;
                case Crane: crane(m, at, alongRoad); break;
                case Warehouse: warehouse(m, at, alongRoad, dice); break;
                case Bollard: bollard(m, at); break;
                case Stand: grandstand(m, at, alongRoad + (side > 0 ? 0.0f : 3.14159265f), dice); break;
                case Tyres: tyreWall(m, at, alongRoad); break;
                case Post: marshalPost(m, at, yaw); break;
                case Palm: palm(m, at, dice); break;
            }
            const bool small = kind == Bush || kind == Bollard || kind == Fence || kind == Tyres || kind == Post || kind == Cactus;
            const bool landmark = kind == Farm || kind == Crane || kind == Warehouse || kind == Stand || kind == Dune;
            // The number is the last level that still includes the prop: 0 for small ones, 2 for
            // landmarks, 1 for the rest, such as trees and container stacks.
            placed[part].push_back({std::move(m), small ? 0 : landmark ? 2 : 1});
        }
    }
    for (const auto& props : placed) {
        if (props.empty()) continue;
        // Bounds of all the part's vertices, starting inverted so the first vertex sets both.
        // These names hide the ground's corners from above within this loop.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Placed& p : props)
            for (const glm::vec3& v : p.mesh.vertices()) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
        PropPart part;
        // Whole centimetres, so the template's position and the meshes' offsets agree exactly.
        part.centre = glm::round((lo + hi) * 50.0f) / 100.0f;
        part.lods.resize(3);
        for (const Placed& p : props) {
            for (const glm::vec3& v : p.mesh.vertices())
                part.radius_m = std::max(part.radius_m, glm::length(glm::vec2(v.x - part.centre.x, v.z - part.centre.z)));
            // A prop goes into every level up to its last, so each level contains the next one. An
            // empty level therefore has only empty ones after it, and trimming from the back is
            // enough.
            for (int level = 0; level <= p.lastLevel; ++level) part.lods[level].append(p.mesh, -part.centre);
        }
        while (!part.lods.empty() && part.lods.back().empty()) part.lods.pop_back();
        parts.push_back(std::move(part));
    }
    return parts;
}

MeshBuilder horizonMesh(const RoadModel& road, const Terrain& terrain) {
    MeshBuilder m;
    const TrackDesign& d = road.design();
    if (!d.scenery) return m;
    // A sequence of its own, so changing how props are drawn leaves the skyline as it was.
    Dice dice(static_cast<uint64_t>(d.seed) * 31u + 7u);
    const glm::vec2 lo = terrain.minCorner(), hi = terrain.maxCorner();
    const glm::vec2 middle = (lo + hi) * 0.5f;
    // Just outside the ground's corners, and from below it, so no sky shows under the hills.
    const float ring = glm::length(hi - lo) * 0.5f + 30.0f;
    float ground = 1e9f;
    for (const glm::vec2 p : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y), middle})
        ground = std::min(ground, terrain.heightAt(glm::clamp(p, lo, hi)));
    const float base = ground - 25.0f;
    const glm::vec3 haze(0.62f, 0.74f, 0.86f);  // distance pales everything toward the sky
    // Angle 0 points along +z and a quarter turn along +x, the same sense as the yaw used for
    // boxes.
    const auto at = [&](float angle, float radius, float y) {
        return glm::vec3(middle.x + radius * std::sin(angle), y, middle.y + radius * std::cos(angle));
    };
    const SceneryTheme theme = d.scenery->theme;

    if (theme == SceneryTheme::Port) {
        // A city behind the harbour: blocks of every height on the ring, turned to face the track.
        for (float angle = 0.0f; angle < 6.2831853f;) {
            const float width = dice.between(22.0f, 55.0f);
            // About one block in seven is 1.6 times as high, up to 152 m, which breaks the
            // roofline.
            const float height = dice.between(18.0f, 95.0f) * (dice.unit() < 0.15f ? 1.6f : 1.0f);
            const float radius = ring + dice.between(40.0f, 140.0f);
            const float g = dice.between(0.5f, 0.72f);
            const glm::vec3 colour = glm::mix(glm::vec3(g, g * 1.02f, g * 1.08f), haze, 0.35f);
            // Adding the 25 m between base and ground makes the top end `height` above the ground,
            // not above the buried base.
            box(m, at(angle, radius, base), {width, height - base + ground, dice.between(20.0f, 40.0f)}, angle + 1.5707963f, colour);
            // An arc length over the radius gives the angle: 50 m at 600 m is about 0.083 radians.
            // The step is always positive, so the loop ends.
            angle += (width + dice.between(4.0f, 30.0f)) / radius;
        }
        return m;
    }

    // Two rows of hills (or mesas in the desert), the far row higher and paler; each a strip whose
    // top follows a ridge line and faces the track.
    const bool desert = theme == SceneryTheme::Desert;
    const glm::vec3 near = desert ? glm::vec3(0.80f, 0.52f, 0.34f) : glm::vec3(0.26f, 0.44f, 0.22f);
    const glm::vec3 far = desert ? glm::vec3(0.86f, 0.64f, 0.48f) : glm::vec3(0.32f, 0.46f, 0.38f);
    const float sunSide = 0.8f;  // radians: the side the hills are lit from, a fixed shade per slope
    constexpr int kSteps = 72;
    for (int row = 0; row < 2; ++row) {
        const float radius = ring + (row == 0 ? 60.0f : 260.0f);
        const float low = row == 0 ? 22.0f : 50.0f, high = row == 0 ? 60.0f : 140.0f;
        std::vector<float> ridge(kSteps);
        for (float& h : ridge) h = dice.between(low, high);
        // Smoothed into a second array, because writing in place would mix already averaged
        // heights into the next ones. The indices wrap, so the ridge has no step where the circle
        // closes.
        std::vector<float> smooth(kSteps);
        for (int i = 0; i < kSteps; ++i) {
            const float h = (ridge[(i + kSteps - 1) % kSteps] + 2.0f * ridge[i] + ridge[(i + 1) % kSteps]) * 0.25f;
            // Mesas have flat tops: the ridge snaps to a few levels.
            smooth[i] = desert ? low + std::round((h - low) / 30.0f) * 30.0f : h;
        }
        const glm::vec3 colour = glm::mix(row == 0 ? near : far, haze, row == 0 ? 0.3f : 0.55f);
        for (int i = 0; i < kSteps; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSteps, a1 = 6.2831853f * static_cast<float>(i + 1) / kSteps;
            const float h0 = ground + smooth[i], h1 = ground + smooth[(i + 1) % kSteps];
            const glm::vec3 b0 = at(a0, radius, base), b1 = at(a1, radius, base);
            // The slope climbs away from the track; its top a little lighter, as if lit from above.
            const glm::vec3 t0 = at(a0, radius + 0.7f * (h0 - ground), h0), t1 = at(a1, radius + 0.7f * (h1 - ground), h1);
            // A point far beyond the hills counts as the inside, so both triangles face the track
            // in the middle.
            const glm::vec3 behind = at((a0 + a1) * 0.5f, radius + 5000.0f, ground);
            // The factor runs from 1.02 at 0.8 radians to 0.78 on the opposite side.
            const glm::vec3 shade = colour * (0.9f + 0.12f * std::cos((a0 + a1) * 0.5f - sunSide));
            outwardTriangle(m, b0, b1, t1, behind, shade);
            outwardTriangle(m, b0, t1, t0, behind, shade * 1.05f);
        }
    }
    return m;
}

// Meshes are tied to nodes only by name, so the names given here must be the ones the meshes are
// stored under.
Json sceneryNode(const TrackDesign& design, const std::vector<PropPart>& propParts) {
    const glm::vec4 asPainted(1.0f);  // the vertices carry the colours
    Json scenery = node("Scenery");
    Json markings = node("RoadMarkings");
    addComponent(markings, meshRenderer(meshPath(design, "RoadMarkings"), asPainted));
    addChild(scenery, std::move(markings));
    if (design.scenery) {
        Json horizon = node("Horizon");
        Json look = meshRenderer(meshPath(design, "Horizon"), asPainted);
        look["lit"] = false;  // far off, the haze flattens the light: the shades are in the colours
        addComponent(horizon, std::move(look));
        addChild(scenery, std::move(horizon));
    }
    Json gantry = node("StartGantry");
    gantry["tag"] = "Untagged";
    gantry["layer"] = "WallPhysical";
    addComponent(gantry, meshRenderer(meshPath(design, "StartGantry"), asPainted));
    // The collider uses the same mesh as the renderer, so a change to the gantry's shape changes
    // what cars hit.
    addComponent(gantry, meshCollider(meshPath(design, "StartGantry")));
    addChild(scenery, std::move(gantry));
    if (!propParts.empty()) {
        Json props = node("Props");
        for (size_t i = 0; i < propParts.size(); ++i) {
            const PropPart& p = propParts[i];
            const std::string name = "Props_" + std::to_string(i);
            Json part = node(name);
            // Squared metres, for the HIGH setting's factor of 1.5: every prop within 40 m of the camera
            // in full, the landmarks out to 600 m beyond the part's edge.
            const auto squared = [&](float beyond_m) { return std::lround((p.radius_m + beyond_m) * (p.radius_m + beyond_m) / 1.5f); };
            // With a radius of 160 m the limits are 200² / 1.5 = 26667, then 64067 and 385067. All
            // three are written even when the part has fewer levels.
            addComponent(part, {{"type", "CustomLODSystem"},
                                {"distance0", squared(kFullDetail_m)},
                                {"distance1", squared(kLessDetail_m)},
                                {"distance2", squared(kLandmarks_m)}});
            for (size_t level = 0; level < p.lods.size(); ++level) {
                const std::string lodName = name + "_LOD" + std::to_string(level);
                Json lod = node(lodName);
                // The meshes are relative to the part's centre, so each level's node is moved
                // there, and all levels line up when they switch.
                setPosition(lod, p.centre);
                if (level > 0) lod["active"] = false;
                addComponent(lod, meshRenderer(meshPath(design, lodName), asPainted));
                addChild(part, std::move(lod));
            }
            addChild(props, std::move(part));
        }
        addChild(scenery, std::move(props));
    }
    return scenery;
}

}  // namespace trackgen
