/*
 * Turns the road's cross sections and the design's ponds into triangle meshes. The road,
 * shoulders, walls and off-road regions walk the sections in lap order, joining each one to the
 * next, with a modulo that closes the loop at the start line. They are in world coordinates,
 * whereas ponds and boxes are built around their own origin and placed by a node. Flat pieces list
 * their corners as near left, far left, far right, near right, so that they face the same way.
 */
#include "trackgen/TrackMeshes.h"

#include "trackgen/WaterTexture.h"

#include <cmath>

namespace trackgen {
namespace {

bool onSide(Side wanted, Side side) { return wanted == Side::BOTH || wanted == side; }

float lapFraction(const RoadModel& road, const RoadFrame& f) { return static_cast<float>(f.s / road.length()); }

// The outer ground line of a shoulder: as low as the terrain that meets it.
glm::vec3 shoulderOuter(const RoadModel& road, const RoadFrame& f, float sign) {
    // The height is taken from the lower road edge on both sides, so on a banked road the two
    // outer lines are level. With edges at 10 m and 11 m and a drop of 1 m, both lie at 8.7 m.
    const float half = f.width_m * 0.5f;
    const float edge = std::min(f.at(-half).y, f.at(half).y);
    glm::vec3 p = f.centre + f.right * (sign * (half + road.design().shoulderWidth_m));
    p.y = edge - road.design().shoulderDrop_m - 0.3f;
    return p;
}

}  // namespace

// Later strips override earlier ones. If deep sand from 0.4 to 0.5 is listed after shallow sand
// from 0.2 to 0.6, then 0.45 gives deep sand; where no strip matches, it is grass.
Surface shoulderSurface(const TrackDesign& design, float u, Side side) {
    Surface surface = Surface::Grass;
    for (const auto& strip : design.surfaces)
        if (onSide(strip.range.side, side) && strip.range.contains(u)) surface = strip.surface;
    return surface;
}

MeshBuilder roadMesh(const RoadModel& road) {
    MeshBuilder m;
    const auto& sections = road.sections();
    // Section k owns vertex 2k on the left and 2k + 1 on the right, and the quads below rely on
    // that numbering.
    for (const auto& f : sections) {
        m.addVertex(f.at(-f.width_m * 0.5f));
        m.addVertex(f.at(f.width_m * 0.5f));
    }
    const uint32_t n = static_cast<uint32_t>(sections.size());
    for (uint32_t k = 0; k < n; ++k) {
        // Neighbouring quads share vertices. With 400 sections the last quad joins vertices 798
        // and 799 to 0 and 1.
        const uint32_t a = 2 * k, b = 2 * ((k + 1) % n);
        m.addQuad(a, b, b + 1, a + 1);
    }
    return m;
}

std::map<Surface, MeshBuilder> shoulderMeshes(const RoadModel& road) {
    std::map<Surface, MeshBuilder> meshes;
    const auto& sections = road.sections();
    const size_t n = sections.size();
    for (size_t k = 0; k < n; ++k) {
        const RoadFrame& f0 = sections[k];
        const RoadFrame& f1 = sections[(k + 1) % n];
        // The surface at the start of a section applies to the whole piece up to the next one, so
        // a strip's borders snap to sections.
        const float u = lapFraction(road, f0);
        for (const Side side : {Side::LEFT, Side::RIGHT}) {
            const float sign = side == Side::LEFT ? -1.0f : 1.0f;
            // The lookup creates the builder on first use, so the map holds only surfaces that
            // occur. Vertices are not shared between pieces, since the next piece may belong to
            // another mesh.
            MeshBuilder& m = meshes[shoulderSurface(road.design(), u, side)];
            const uint32_t i0 = m.addVertex(f0.at(sign * f0.width_m * 0.5f));
            const uint32_t o0 = m.addVertex(shoulderOuter(road, f0, sign));
            const uint32_t o1 = m.addVertex(shoulderOuter(road, f1, sign));
            const uint32_t i1 = m.addVertex(f1.at(sign * f1.width_m * 0.5f));
            // The outer line is on the left of one shoulder and on the right of the other; the
            // order is swapped so both face the way the road does.
            if (side == Side::LEFT) m.addQuad(o0, o1, i1, i0);
            else m.addQuad(i0, i1, o1, o0);
        }
    }
    return meshes;
}

MeshBuilder wallMesh(const RoadModel& road) {
    MeshBuilder m;
    const auto& sections = road.sections();
    const size_t n = sections.size();
    for (const auto& wall : road.design().walls) {
        for (const Side side : {Side::LEFT, Side::RIGHT}) {
            if (!onSide(wall.range.side, side)) continue;
            const float sign = side == Side::LEFT ? -1.0f : 1.0f;
            for (size_t k = 0; k < n; ++k) {
                const RoadFrame& f0 = sections[k];
                const RoadFrame& f1 = sections[(k + 1) % n];
                // Both ends must lie in the range, so a wall does not stick out of it. With
                // sections every 4 m, a range from 10 m to 21 m gives a wall from 12 m to 20 m,
                // and a range shorter than a section may give none.
                if (!wall.range.contains(lapFraction(road, f0)) || !wall.range.contains(lapFraction(road, f1))) continue;
                const auto foot = [&](const RoadFrame& f) {
                    glm::vec3 p = f.at(sign * (f.width_m * 0.5f + wall.offset_m));
                    // The foot goes 0.5 m below the shoulder's outer line, so no gap shows under
                    // the wall.
                    p.y = shoulderOuter(road, f, sign).y - 0.5f;
                    return p;
                };
                const auto top = [&](const RoadFrame& f) {
                    glm::vec3 p = f.at(sign * (f.width_m * 0.5f + wall.offset_m));
                    // Measured from the higher road edge, so on a banked road a wall has its full
                    // height above either edge. With edges at 10 m and 11 m and a height of 1.2 m,
                    // the top is at 12.2 m.
                    p.y = std::max(f.at(-f.width_m * 0.5f).y, f.at(f.width_m * 0.5f).y) + wall.height_m;
                    return p;
                };
                const uint32_t a = m.addVertex(foot(f0)), b = m.addVertex(foot(f1));
                const uint32_t c = m.addVertex(top(f1)), d = m.addVertex(top(f0));
                m.addDoubleSidedQuad(a, b, c, d);
            }
        }
    }
    return m;
}

MeshBuilder unavoidableOffroadMesh(const RoadModel& road) {
    MeshBuilder m;
    const auto& sections = road.sections();
    const size_t n = sections.size();
    const float shoulder = road.design().shoulderWidth_m;
    for (const auto& range : road.design().unavoidableOffroad) {
        for (size_t k = 0; k < n; ++k) {
            const RoadFrame& f0 = sections[k];
            const RoadFrame& f1 = sections[(k + 1) % n];
            if (!range.contains(lapFraction(road, f0)) || !range.contains(lapFraction(road, f1))) continue;
            // Each piece spans the road and both shoulders; the range's side is not read.
            const float h0 = f0.width_m * 0.5f + shoulder, h1 = f1.width_m * 0.5f + shoulder;
            const uint32_t a = m.addVertex(f0.at(-h0)), b = m.addVertex(f1.at(-h1));
            const uint32_t c = m.addVertex(f1.at(h1)), d = m.addVertex(f0.at(h0));
            m.addQuad(a, b, c, d);
        }
    }
    return m;
}

MeshBuilder pondMesh(const Pond& pond) {
    // The texture runs in world metres, so neighbouring basins ripple alike.
    const auto uv = [&](float x, float z) { return (glm::vec2(x, z) + pond.centre) / kWaterTile_m; };
    MeshBuilder m;
    if (pond.size_m) {
        // Corners are relative to the pond's centre and at height 0; the pond's node supplies the
        // level.
        const glm::vec2 h = *pond.size_m * 0.5f;
        const uint32_t a = m.addVertexUv({-h.x, 0.0f, -h.y}, uv(-h.x, -h.y)), b = m.addVertexUv({-h.x, 0.0f, h.y}, uv(-h.x, h.y));
        const uint32_t c = m.addVertexUv({h.x, 0.0f, h.y}, uv(h.x, h.y)), d = m.addVertexUv({h.x, 0.0f, -h.y}, uv(h.x, -h.y));
        m.addQuad(a, b, c, d);
        return m;
    }
    constexpr int kRim = 20;
    // Must be added first: the triangles below count on the centre being vertex 0 and the rim
    // being 1 to 20.
    const uint32_t centre = m.addVertexUv({0.0f, 0.0f, 0.0f}, uv(0.0f, 0.0f));
    for (int i = 0; i < kRim; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRim;
        // Sine on x and cosine on z run the rim from +z towards +x, which makes the triangles face
        // up; swapping them would turn the water face down.
        const float x = pond.radius_m * std::sin(a), z = pond.radius_m * std::cos(a);
        m.addVertexUv({x, 0.0f, z}, uv(x, z));
    }
    // The modulo closes the fan: the last triangle uses vertices 0, 20 and 1.
    for (uint32_t i = 0; i < kRim; ++i) m.addTriangle(centre, 1 + i, 1 + (i + 1) % kRim);
    return m;
}

MeshBuilder startLineMesh(const RoadModel& road) {
    MeshBuilder m;
    // The stripe is 1.5 m long, centred on the line, and lies 3 cm above the road so the two
    // surfaces do not flicker through each other.
    const RoadFrame f0 = road.frameAt(-0.75);
    const RoadFrame f1 = road.frameAt(0.75);
    const uint32_t a = m.addVertex(f0.at(-f0.width_m * 0.5f, 0.03f)), b = m.addVertex(f1.at(-f1.width_m * 0.5f, 0.03f));
    const uint32_t c = m.addVertex(f1.at(f1.width_m * 0.5f, 0.03f)), d = m.addVertex(f0.at(f0.width_m * 0.5f, 0.03f));
    m.addQuad(a, b, c, d);
    return m;
}

// The bits of a corner's index choose its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5,
// binary 101, is at +x, -y, +z. The faces below depend on this numbering.
MeshBuilder boxMesh(const glm::vec3& size) {
    MeshBuilder m;
    const glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        m.addVertex({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Faces -x, +x, -y, +y, -z, +z, each wound to face outward.
    m.addQuad(0, 4, 6, 2);
    m.addQuad(1, 3, 7, 5);
    m.addQuad(0, 1, 5, 4);
    m.addQuad(2, 6, 7, 3);
    m.addQuad(0, 2, 3, 1);
    m.addQuad(4, 5, 7, 6);
    return m;
}

}  // namespace trackgen
