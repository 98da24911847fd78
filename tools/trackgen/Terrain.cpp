/*
 * Samples a height function once per grid vertex in the constructor and answers everything
 * afterwards from that stored grid. The function mixes seeded waves, pulls them down near the road
 * and then shapes the ponds into the result. Height queries and the mesh share the same vertices
 * and the same cell diagonal, so a height read here is the height of the drawn ground. The road
 * check works on that grid too, and the road model must outlive the terrain, which keeps a
 * reference to it.
 */
#include "trackgen/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "trackgen/NumberFormat.h"

namespace trackgen {
namespace {

// splitmix64: the same phases from the same seed on every platform.
double unitFromSeed(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are as many as a double holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

constexpr float kPondBankReach = 1.4f;  // in pond radii
constexpr float kBasinBankReach_m = 20.0f;

// How far beyond its edge a pond or basin raises its bank.
float bankReach_m(const Pond& pond) { return pond.size_m ? kBasinBankReach_m : pond.radius_m * (kPondBankReach - 1.0f); }

// Eases from 0 to 1 with a level start and end, so blends leave no crease; 0.25 gives 0.156 and
// 0.5 gives 0.5.
float smoothstep01(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Terrain::Terrain(const RoadModel& road) : road_(road) {
    const TrackDesign& design = road.design();
    uint64_t state = static_cast<uint64_t>(design.seed);
    // Each call advances the state, so the four waves get different phases, and their order here
    // is part of what a seed means.
    for (float& phase : phases_) phase = static_cast<float>(unitFromSeed(state) * 6.283185307179586);

    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const auto& s : road.sections()) {
        lo = glm::min(lo, glm::vec2(s.centre.x, s.centre.z));
        hi = glm::max(hi, glm::vec2(s.centre.x, s.centre.z));
    }
    // Ponds count toward the bounds as well, since one may lie farther out than the road plus the
    // margin.
    for (const auto& p : design.ponds) {
        const glm::vec2 half = p.size_m ? *p.size_m * 0.5f : glm::vec2(p.radius_m);
        lo = glm::min(lo, p.centre - half);
        hi = glm::max(hi, p.centre + half);
    }
    cell_ = design.terrain.cell_m;
    lo -= design.terrain.margin_m;
    hi += design.terrain.margin_m;
    // Snap the grid to whole cells so a small change of the line does not shift every vertex.
    origin_ = glm::floor(lo / cell_) * cell_;
    // With 16 m cells, a low bound of -90 snaps to -96; a high bound of 90 then needs 186 / 16 =
    // 11.6, so 12 cells, and the grid ends at 96.
    cellsX_ = static_cast<int>(std::ceil((hi.x - origin_.x) / cell_));
    cellsZ_ = static_cast<int>(std::ceil((hi.y - origin_.y) / cell_));
    // A row of cells has one more vertex than cells. The index runs along x first, the layout that
    // vertex() and mesh() count on.
    heights_.resize(static_cast<size_t>(cellsX_ + 1) * (cellsZ_ + 1));
    for (int j = 0; j <= cellsZ_; ++j)
        for (int i = 0; i <= cellsX_; ++i)
            heights_[static_cast<size_t>(j) * (cellsX_ + 1) + i] =
                static_cast<float>(rounded(designHeight(origin_ + glm::vec2(i, j) * cell_), 3));
}

float Terrain::designHeight(glm::vec2 xz) const {
    const TrackDesign& design = road_.design();
    const TerrainDesign& t = design.terrain;
    const float k = 6.2831853f / t.hillWavelength_m;
    // The three weights add up to 1, so the hills never leave baseHeight_m by more than
    // hillHeight_m.
    const float hills = t.baseHeight_m +
                        t.hillHeight_m * (0.5f * std::sin(k * xz.x + phases_[0]) * std::cos(0.8f * k * xz.y + phases_[1]) +
                                          0.3f * std::sin(1.7f * k * (xz.x + xz.y) + phases_[2]) +
                                          0.2f * std::cos(2.2f * k * (xz.x - xz.y) + phases_[3]));

    const RoadProjection p = road_.project(xz);
    const RoadFrame frame = road_.frameAt(p.s);
    const float halfWidth = frame.width_m * 0.5f;
    const float corridor = halfWidth + design.shoulderWidth_m;
    // On a banked road the lower edge decides, or the ground would show above the low side. With
    // that edge at 10 m and a shoulder drop of 1 m, the ground lies at 8.7 m.
    const float edgeHeight = std::min(frame.at(-halfWidth).y, frame.at(halfWidth).y);
    const float nearRoad = edgeHeight - design.shoulderDrop_m - 0.3f;
    float h = nearRoad;
    // The ground stays low for one metre past the shoulder and then rises. With a corridor of 12 m
    // and a blend of 40 m, a point 33 m out is halfway to the hills, and from 53 m on only the
    // hills count.
    if (p.distance_m > corridor + 1.0f) {
        const float blend = smoothstep01((p.distance_m - corridor - 1.0f) / t.blend_m);
        h = nearRoad + (hills - nearRoad) * blend;
    }
    for (const auto& pond : design.ponds) {
        if (pond.size_m) {
            // A basin: the same bank, and a flat floor with the quay dropping straight to it.
            const float edge = pond.distanceFromEdge(xz);
            const float bank = pond.level_m + 1.0f;
            // The max lets the bank raise low ground but never cut down a hill. Ten metres outside
            // the edge the weight is 0.5, so ground at 2 m with a bank at 6 m rises to 4 m.
            if (edge < kBasinBankReach_m) h += smoothstep01((kBasinBankReach_m - edge) / kBasinBankReach_m) * std::max(0.0f, bank - h);
            // This must follow the bank, which has full weight inside the basin and would
            // otherwise fill it. The small tolerance leaves points on the edge itself at bank
            // height.
            if (edge < -1e-3f) h = std::min(h, pond.level_m - pond.depth_m);
            continue;
        }
        // A bank a metre above the water keeps it in, easing back to the land within 0.4 radii;
        // inside, a round bowl down to the pond's depth.
        const float d = glm::length(xz - pond.centre) / pond.radius_m;
        const float bank = pond.level_m + 1.0f;
        if (d < kPondBankReach) h += smoothstep01((kPondBankReach - d) / (kPondBankReach - 1.0f)) * std::max(0.0f, bank - h);
        // The bowl is level_m - depth_m in the middle and meets the bank at level_m + 1 on the
        // rim. With a depth of 3 m it crosses the water level at 0.87 of the radius.
        if (d < 1.0f) h = std::min(h, pond.level_m - pond.depth_m + (pond.depth_m + 1.0f) * d * d);
    }
    return h;
}

// Points outside the grid are clamped to its border and get the height there. The cell index stops
// one short of the last vertex, so i + 1 and j + 1 stay valid.
float Terrain::heightAt(glm::vec2 xz) const {
    const glm::vec2 g = (xz - origin_) / cell_;
    const int i = std::clamp(static_cast<int>(std::floor(g.x)), 0, cellsX_ - 1);
    const int j = std::clamp(static_cast<int>(std::floor(g.y)), 0, cellsZ_ - 1);
    const float fx = std::clamp(g.x - i, 0.0f, 1.0f);
    const float fz = std::clamp(g.y - j, 0.0f, 1.0f);
    const float h00 = vertex(i, j), h10 = vertex(i + 1, j), h01 = vertex(i, j + 1), h11 = vertex(i + 1, j + 1);
    // Cells are split along the diagonal from (i, j) to (i + 1, j + 1), as the mesh is.
    if (fz >= fx) return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
    // This triangle holds the corner (i + 1, j). With h00 = 0, h10 = 4 and h11 = 10, the point fx
    // = 0.5, fz = 0.25 gets 2 + 1.5 = 3.5.
    return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
}

MeshBuilder Terrain::mesh() const {
    MeshBuilder m;
    for (int j = 0; j <= cellsZ_; ++j)
        for (int i = 0; i <= cellsX_; ++i) {
            const glm::vec2 xz = origin_ + glm::vec2(i, j) * cell_;
            m.addVertex({xz.x, vertex(i, j), xz.y});
        }
    const auto index = [this](int i, int j) { return static_cast<uint32_t>(j * (cellsX_ + 1) + i); };
    // The corners go round the cell starting at (i, j), and heightAt has to use the same split.
    for (int j = 0; j < cellsZ_; ++j)
        for (int i = 0; i < cellsX_; ++i) m.addQuad(index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
    return m;
}

void Terrain::checkBelowRoad() const {
    const TrackDesign& design = road_.design();
    // Tests nine points across each section, up to half a metre past both edges: a 12 m road is
    // sampled from -6.5 to 6.5 in steps of 1.625. The tolerance keeps rounding from dropping the
    // last one.
    const auto eachRoadPoint = [this](auto&& check) {
        for (const auto& frame : road_.sections()) {
            const float half = frame.width_m * 0.5f + 0.5f;
            for (float lateral = -half; lateral <= half + 1e-3f; lateral += half / 4.0f)
                check(frame, frame.at(lateral));
        }
    };
    const auto where = [this](const RoadFrame& frame) { return fixed(frame.s / road_.length(), 3); };
    // Ponds first: a pond on the road also lifts its bank through it, and the pond is the cause.
    eachRoadPoint([&](const RoadFrame& frame, const glm::vec3& p) {
        // The bank stands a metre above the water and has to stay half a metre below the road. For
        // a road at 10 m the highest level allowed is 8.5 m.
        for (const auto& pond : design.ponds)
            if (pond.distanceFromEdge({p.x, p.z}) < bankReach_m(pond) && pond.level_m + 1.0f > p.y - 0.5f)
                throw DesignError(design.scene + ": pond " + pond.name + " floods the road at lap fraction " + where(frame));
    });
    // Asks for the triangulated height, not the design height: a large cell can carry a high
    // vertex beside the road across it, even where the height function itself lies below.
    eachRoadPoint([&](const RoadFrame& frame, const glm::vec3& p) {
        if (heightAt({p.x, p.z}) > p.y - 0.15f)
            throw DesignError(design.scene + ": the terrain comes up through the road at lap fraction " + where(frame) +
                              " (make the hills gentler there or raise the road)");
    });
}

}  // namespace trackgen
