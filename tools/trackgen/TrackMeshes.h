// The track's meshes, built from the road's cross-sections: road, shoulders by surface, walls,
// unavoidable off-road regions, pond surfaces, the start line and the item box.
#pragma once

#include <map>

#include "trackgen/MeshBuilder.h"
#include "trackgen/RoadModel.h"

namespace trackgen {

MeshBuilder roadMesh(const RoadModel& road);
std::map<Surface, MeshBuilder> shoulderMeshes(const RoadModel& road);
MeshBuilder wallMesh(const RoadModel& road);
MeshBuilder unavoidableOffroadMesh(const RoadModel& road);
MeshBuilder pondMesh(const Pond& pond);
MeshBuilder startLineMesh(const RoadModel& road);
MeshBuilder boxMesh(const glm::vec3& size);

// The surface of the shoulder on one side at a lap fraction; the last matching strip wins.
Surface shoulderSurface(const TrackDesign& design, float lapFraction, Side side);

}  // namespace trackgen
