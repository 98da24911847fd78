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
// Roadside props in the design's theme, one mesh per stretch of the lap (none without a "scenery" member).
std::vector<MeshBuilder> sceneryMeshes(const RoadModel& road, const Terrain& terrain);

// The "Scenery" node of the track template: "RoadMarkings" and "Props" with its parts "Props_n"
// (visual only), and the solid "StartGantry" on "WallPhysical".
Json sceneryNode(const TrackDesign& design, size_t propParts);

}  // namespace trackgen
