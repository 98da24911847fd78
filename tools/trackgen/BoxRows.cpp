#include "trackgen/BoxRows.h"

#include <algorithm>
#include <cmath>

#include "trackgen/NumberFormat.h"

namespace trackgen {
namespace {

constexpr float kRoadClearance_m = 0.5f;  // no box comes nearer the road edge than this
constexpr float kSunk_m = 0.5f;           // boxes reach this far below the lowest ground under them

size_t colourSlot(std::vector<ColouredMesh>& meshes, const glm::vec3& colour) {
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].colour == colour) return i;
    meshes.push_back({colour, MeshBuilder()});
    return meshes.size() - 1;
}

}  // namespace

std::vector<ColouredMesh> boxRowMeshes(const RoadModel& road, const Terrain& terrain) {
    const TrackDesign& design = road.design();
    std::vector<ColouredMesh> meshes;
    for (const auto& row : design.boxRows)
        for (const glm::vec3& colour : row.colours) colourSlot(meshes, colour);

    for (size_t r = 0; r < design.boxRows.size(); ++r) {
        const BoxRow& row = design.boxRows[r];
        const double from = road.sAt(row.range.from);
        double span = road.sAt(row.range.to) - from;
        if (span < 0.0) span += road.length();
        const glm::vec2 half = row.size_m * 0.5f;
        const double pitch = row.size_m.x + row.gap_m;
        int k = 0;
        for (double at = 0.0; at + row.size_m.x <= span + 1e-6; at += pitch, ++k) {
            const RoadFrame f = road.frameAt(from + at + half.x);
            const bool first = k == 0;
            const bool last = at + pitch + row.size_m.x > span + 1e-6;
            if (first && last && 2.0f * row.taper_m > row.size_m.x - 0.5f)
                throw DesignError(design.scene + ": box row " + std::to_string(r) +
                                  " holds one box, too short for a taper at both ends");
            // How far along the box its near face starts (-half.x) and ends (+half.x).
            const float nearFrom = -half.x + (first ? row.taper_m : 0.0f);
            const float nearTo = half.x - (last ? row.taper_m : 0.0f);
            for (const Side side : {Side::LEFT, Side::RIGHT}) {
                if (row.range.side != Side::BOTH && row.range.side != side) continue;
                const float sign = side == Side::LEFT ? -1.0f : 1.0f;
                const glm::vec3 base = f.at(sign * (f.width_m * 0.5f + row.offset_m + half.y));
                // Local (across, along) to world: right and forward of the road at the box's middle.
                const auto world = [&](float across, float along) {
                    return glm::vec2(base.x, base.z) + glm::vec2(f.right.x, f.right.z) * across +
                           glm::vec2(f.forward.x, f.forward.z) * along;
                };
                float bottom = std::min(f.at(-f.width_m * 0.5f).y, f.at(f.width_m * 0.5f).y) - design.shoulderDrop_m;
                for (const float across : {-half.y, 0.0f, half.y})
                    for (const float along : {-half.x, 0.0f, half.x}) {
                        const glm::vec2 p = world(across, along);
                        const RoadProjection onRoad = road.project(p);
                        if (std::abs(onRoad.lateral_m) < road.frameAt(onRoad.s).width_m * 0.5f + kRoadClearance_m)
                            throw DesignError(design.scene + ": box row " + std::to_string(r) +
                                              " stands on the road at lap fraction " +
                                              fixed(onRoad.s / road.length(), 3));
                        bottom = std::min(bottom, terrain.heightAt(p));
                    }
                bottom -= kSunk_m;
                const float top = std::max(f.at(-f.width_m * 0.5f).y, f.at(f.width_m * 0.5f).y) +
                                  row.heights_m[static_cast<size_t>(k) % row.heights_m.size()];
                // Colours step by the box on each side, so the two sides of a row do not mirror.
                const size_t colour = (static_cast<size_t>(k) * 2 + (side == Side::RIGHT ? 1 : 0)) % row.colours.size();
                MeshBuilder& m = meshes[colourSlot(meshes, row.colours[colour])].mesh;
                // The near face looks at the road: +across on the left side, -across on the right.
                const int nearBit = side == Side::LEFT ? 1 : 0;
                uint32_t v[8];
                for (int i = 0; i < 8; ++i) {
                    const bool near = (i & 1) == nearBit;
                    const float along = (i & 4) ? (near ? nearTo : half.x) : (near ? nearFrom : -half.x);
                    const glm::vec2 p = world((i & 1) ? half.y : -half.y, along);
                    v[i] = m.addVertex({p.x, (i & 2) ? top : bottom, p.y});
                }
                // (right, up, forward) keeps the handedness of (x, y, z): the item box's windings
                // face outward here too. No floor: nobody sees it.
                m.addQuad(v[0], v[4], v[6], v[2]);
                m.addQuad(v[1], v[3], v[7], v[5]);
                m.addQuad(v[2], v[6], v[7], v[3]);
                m.addQuad(v[0], v[2], v[3], v[1]);
                m.addQuad(v[4], v[5], v[7], v[6]);
            }
        }
    }
    std::erase_if(meshes, [](const ColouredMesh& m) { return m.mesh.empty(); });
    return meshes;
}

}  // namespace trackgen
