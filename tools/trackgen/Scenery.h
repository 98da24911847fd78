// The track's look beyond what the cars drive on: edge lines and kerbs painted on the road, the
// start gantry, and roadside props in the track's theme. Each mesh carries its colours per vertex,
// so a whole set is one draw. Props stand at least the design's clearance beyond the shoulders
// (off the driving line and out of reach of a car on the road) and are visual only; the gantry
// stands beside the shoulders and is solid.
#pragma once

#include <cstddef>
#include <vector>

#include "trackgen/MeshBuilder.h"
#include "trackgen/RoadModel.h"
#include "trackgen/TemplateNodes.h"
#include "trackgen/Terrain.h"

namespace trackgen {

// White edge lines along both edges, red and white kerbs on the inside and outside of bends.
MeshBuilder roadMarkingsMesh(const RoadModel& road);
// Two posts beside the shoulders at the start line and a chequered banner across the road.
MeshBuilder startGantryMesh(const RoadModel& road);
// A pick-up box of the given edge (metres) around its centre: amber with a white diamond on every
// side and on top.
MeshBuilder itemBoxMesh(float size_m);
// One stretch of the lap's roadside props in up to three detail levels: every prop near by, the
// small ones (bushes, cacti, posts, bollards, fences, tyres) left out further off, only the landmarks
// (farms, cranes, warehouses, grandstands, dunes) far away. The meshes are relative to `centre`.
struct PropPart {
    glm::vec3 centre{0.0f};  // metres, world
    float radius_m = 0.0f;   // the furthest vertex from the centre
    std::vector<MeshBuilder> lods;  // level 0 first; the empty levels at the end are left out
};
// Roadside props in the design's theme, one part per stretch of the lap (none without a "scenery" member).
std::vector<PropPart> sceneryMeshes(const RoadModel& road, const Terrain& terrain);

// Distant hills (mesas in the desert, a city skyline at the port) on a ring around the ground,
// facing the track: one draw that closes the view at the horizon. Empty without a "scenery" member.
MeshBuilder horizonMesh(const RoadModel& road, const Terrain& terrain);

// The "Scenery" node of the track template: "RoadMarkings", "Horizon" and "Props" with its parts "Props_n"
// (visual only; each a detail switcher over its levels "Props_n_LODk", the further levels switched
// off until the switcher runs), and the solid "StartGantry" on "WallPhysical".
Json sceneryNode(const TrackDesign& design, const std::vector<PropPart>& propParts);

}  // namespace trackgen
