// The template files of a track: the static scene content ("Track"), and per driving direction
// the global elements (water), the grid and checkpoint sensors, and the item boxes.
#pragma once

#include <string>
#include <vector>

#include "trackgen/RoadModel.h"
#include "trackgen/TemplateNodes.h"
#include "trackgen/Terrain.h"

namespace trackgen {

// Resource path of a generated mesh of the track.
std::string meshPath(const TrackDesign& design, const std::string& name);

// `boxColours`: the colour of each generated "Boxes_<n>" mesh, in order.
Json trackTemplate(const RoadModel& road, bool hasWalls, bool hasOffroad, const std::vector<glm::vec3>& boxColours);
Json globalElementsTemplate(const RoadModel& road, int direction);
// Race sensors cover the drivable ground beside the road as well (SensorSpan.h).
Json checkpointsAndStartPositionsTemplate(const RoadModel& road, const Terrain& terrain, int direction);
Json itemsTemplate(const RoadModel& road, int direction);
Json tutorialTemplate(const RoadModel& road);

}  // namespace trackgen
