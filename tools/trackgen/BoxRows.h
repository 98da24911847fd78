// The design's box rows (containers, rocks, tyre stacks) as solid meshes, one per colour, each box
// standing on the terrain and turned along the road beside it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "trackgen/MeshBuilder.h"
#include "trackgen/RoadModel.h"
#include "trackgen/Terrain.h"

namespace trackgen {

struct ColouredMesh {
    glm::vec3 colour{1.0f};
    MeshBuilder mesh;
};

// Meshes in the order their colours first appear in the design. Throws DesignError naming the row
// when a box would stand on the road (a row run round the inside of a bend, an offset too small).
std::vector<ColouredMesh> boxRowMeshes(const RoadModel& road, const Terrain& terrain);

}  // namespace trackgen
