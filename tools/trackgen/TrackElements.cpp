/*
 * Builds the JSON node trees that are saved as a track's template files. The trees hold no
 * geometry: a node refers to its mesh by the path from meshPath, so a name used here has to match
 * a mesh that generateTrack writes. Positions come from the road model's frames, and places given
 * as lap fractions are first turned into distances with sAt. The track tree is built once for both
 * driving directions; water, grid, sensors and item boxes are built per direction, and the
 * tutorial elements for direction 0 only.
 */
#include "trackgen/TrackElements.h"

#include <cmath>

#include "trackgen/DrivingLines.h"
#include "trackgen/NumberFormat.h"
#include "trackgen/SensorSpan.h"
#include "trackgen/TrackMeshes.h"
#include "trackgen/WaterTexture.h"

namespace trackgen {
namespace {

const glm::vec4 kAsphalt(0.30f, 0.30f, 0.33f, 1.0f);
// Colour of grass land beyond the shoulders when the design sets none, a shade darker than the
// shoulders' grass.
const glm::vec4 kTerrain(0.36f, 0.55f, 0.27f, 1.0f);
const glm::vec4 kWall(0.78f, 0.74f, 0.68f, 1.0f);
// The water's blues are in its texture; the material only lets the bottom show through.
const glm::vec4 kWater(1.0f, 1.0f, 1.0f, 0.88f);
// Texture units per second: a slow drift across the basins, as if a breeze moved the ripples.
const glm::vec2 kWaterDrift(0.035f, 0.012f);
const glm::vec4 kStartLine(0.95f, 0.95f, 0.95f, 1.0f);
const glm::vec4 kItemBox(1.0f, 1.0f, 1.0f, 1.0f);  // the mesh carries its colours (Scenery.h)

// Used by the tutorial triggers only; the race checkpoints take their height from sensorSpan.
constexpr float kSensorHeight_m = 8.0f;
// Has to equal the size generateTrack passes to itemBoxMesh, since the trigger and the height
// above the road are derived from it.
constexpr float kItemBoxSize_m = 1.6f;

// There is no default case, so a compiler can warn when a new surface is left out; the return
// after the switch only serves a value outside the enumerators.
glm::vec4 surfaceColour(Surface s) {
    switch (s) {
        case Surface::Grass: return {0.42f, 0.62f, 0.30f, 1.0f};
        case Surface::Sand_Shallow_Hills: return {0.80f, 0.72f, 0.50f, 1.0f};
        case Surface::Sand_Shallow_Desert: return {0.86f, 0.74f, 0.48f, 1.0f};
        case Surface::Sand_Deep: return {0.74f, 0.60f, 0.38f, 1.0f};
    }
    return kTerrain;
}

// Points into the tag string itself. generateTrack cuts the same 11 characters when it names the
// shoulder meshes, so the two have to change together.
const char* surfaceName(Surface s) { return surfaceTag(s) + 11; }  // after "GroundType_"

Json withLayerAndTag(Json n, const char* layer, const char* tag) {
    n["tag"] = tag;
    n["layer"] = layer;
    return n;
}

// A ground piece the wheels stand on, and a copy on the surface layer that the surface probe reads.
Json groundNode(const std::string& name, const std::string& mesh, const char* tag, const glm::vec4& colour) {
    // Both nodes use the same mesh and tag. The copy has a collider but no renderer, so the piece
    // is drawn once.
    Json n = withLayerAndTag(node(name), "DriveableGround", tag);
    addComponent(n, meshRenderer(mesh, colour));
    addComponent(n, meshCollider(mesh));
    Json surface = withLayerAndTag(node(name + "_Surface"), "Asphalt", tag);
    addComponent(surface, meshCollider(mesh));
    addChild(n, std::move(surface));
    return n;
}

Json itemBoxNode(const RoadModel& road, int direction, const ItemRow& row, float lateral, int number) {
    // The frame is that of the centre line in the normal direction, whichever way the race goes. A
    // row therefore stands at the same spot with the same lateral side in both directions, and
    // only the boxes' yaw is turned round.
    const RoadFrame f = road.frameAt(road.sAt(row.at));
    const glm::vec3 forward = direction == 0 ? f.forward : -f.forward;
    Json box = withLayerAndTag(node("ItemBox_" + std::to_string(number)), "Ignore Raycast", "Untagged");
    // The centre is 1.6 / 2 + 0.4 = 1.2 m above the road, which leaves 0.4 m of air under the box.
    setPosition(box, f.at(lateral, kItemBoxSize_m * 0.5f + 0.4f));
    setYaw(box, yawOf(forward));
    // The trigger is a 2.0 m cube, 0.2 m larger than the visible box on each side.
    addComponent(box, boxTrigger(glm::vec3(kItemBoxSize_m + 0.4f), glm::vec3(0.0f)));
    addComponent(box, itemBox(row.type));
    // The mesh and its motion sit on a child, while the trigger and the item stay on the parent
    // node.
    Json model = node("Model");
    addComponent(model, meshRenderer(meshPath(road.design(), "ItemBox"), kItemBox));
    addComponent(model, {{"type", "ItemBoxMotion"}});
    addChild(box, std::move(model));
    return box;
}

}  // namespace

// The path has no extension; generateTrack's addMesh appends ".obj" to the same string when it
// stores the file.
std::string meshPath(const TrackDesign& design, const std::string& name) {
    return "Maps/" + design.scene + "/Meshes/" + name;
}

// The two flags and the colours must describe the meshes that were really generated, because the
// nodes made for them refer to files that exist only in that case.
Json trackTemplate(const RoadModel& road, bool hasWalls, bool hasOffroad, const std::vector<glm::vec3>& boxColours) {
    const TrackDesign& d = road.design();
    Json root = node("Track");

    // The terrain carries no terrain collider of its own (the scene builder would switch it off);
    // its mesh collider is what cars land on off the road.
    Json terrain = withLayerAndTag(node("Terrain v1"), "DriveableGround", surfaceTag(d.terrain.surface));
    // The design's own colour wins. Without one, grass takes kTerrain and the sand surfaces take
    // the same colour as their shoulders.
    const glm::vec4 terrainColour = d.terrain.colour ? glm::vec4(*d.terrain.colour, 1.0f)
                                    : d.terrain.surface == Surface::Grass ? kTerrain
                                                                          : surfaceColour(d.terrain.surface);
    addComponent(terrain, meshRenderer(meshPath(d, "Terrain"), terrainColour));
    addComponent(terrain, meshCollider(meshPath(d, "Terrain")));
    addChild(root, std::move(terrain));

    addChild(root, groundNode("Road", meshPath(d, "Road"), "GroundType_Asphalt", kAsphalt));

    Json shoulders = node("Shoulders");
    // One node per surface that occurs beside the road. Only the map's keys are used here;
    // generateTrack stores the meshes under the same names.
    for (const auto& [surface, mesh] : shoulderMeshes(road)) {
        const std::string name = std::string("Shoulder_") + surfaceName(surface);
        addChild(shoulders, groundNode(name, meshPath(d, name), surfaceTag(surface), surfaceColour(surface)));
    }
    addChild(root, std::move(shoulders));

    if (hasWalls) {
        Json walls = withLayerAndTag(node("Walls"), "WallPhysical", "Untagged");
        addComponent(walls, meshRenderer(meshPath(d, "Walls"), d.wallColour ? glm::vec4(*d.wallColour, 1.0f) : kWall));
        addComponent(walls, meshCollider(meshPath(d, "Walls")));
        addChild(root, std::move(walls));
    }
    if (!boxColours.empty()) {
        Json boxes = withLayerAndTag(node("Boxes"), "WallPhysical", "Untagged");
        // The index is the link to the mesh: colour i belongs to the file "Boxes_i", so the order
        // must stay that of boxRowMeshes.
        for (size_t i = 0; i < boxColours.size(); ++i) {
            const std::string name = "Boxes_" + std::to_string(i);
            Json b = withLayerAndTag(node(name), "WallPhysical", "Untagged");
            addComponent(b, meshRenderer(meshPath(d, name), glm::vec4(boxColours[i], 1.0f)));
            addComponent(b, meshCollider(meshPath(d, name)));
            addChild(boxes, std::move(b));
        }
        addChild(root, std::move(boxes));
    }
    if (hasOffroad) {
        // Gets a collider but no renderer, so the region can be detected without being seen.
        Json offroad = withLayerAndTag(node("UnavoidableOffroad"), "UnavoidableOffroadRegion", "Untagged");
        addComponent(offroad, meshCollider(meshPath(d, "UnavoidableOffroad")));
        addChild(root, std::move(offroad));
    }
    if (!d.ponds.empty()) {
        Json ponds = node("Ponds");
        for (const auto& pond : d.ponds) {
            Json p = withLayerAndTag(node("Pond_" + pond.name), "Water", "Untagged");
            // The pond's mesh is built around its own origin at height 0, so this position alone
            // puts it in the world. The second component of the 2D centre is world z.
            setPosition(p, {pond.centre.x, pond.level_m, pond.centre.y});
            Json water = meshRenderer(meshPath(d, "Pond_" + pond.name), kWater);
            water["texture"] = waterTexturePath(d.scene);
            addComponent(p, std::move(water));
            addComponent(p, {{"type", "ScrollTexture"}, {"speed", Json::array({rounded(kWaterDrift.x, 3), rounded(kWaterDrift.y, 3)})}});
            addChild(ponds, std::move(p));
        }
        addChild(root, std::move(ponds));
    }
    Json startLine = node("StartLine");
    addComponent(startLine, meshRenderer(meshPath(d, "StartLine"), kStartLine));
    addChild(root, std::move(startLine));

    Json ride = node("CameraRideCheckpoints");
    for (size_t i = 0; i < d.cameraRide.size(); ++i) {
        Json point = node("CameraRide_" + std::to_string(i));
        setPosition(point, d.cameraRide[i]);
        addChild(ride, std::move(point));
    }
    // Without points the loop adds no child, so the empty list is written explicitly.
    if (d.cameraRide.empty()) ride["children"] = Json::array();
    addChild(root, std::move(ride));
    return root;
}

Json globalElementsTemplate(const RoadModel& road, int direction) {
    Json root = node("GlobalElements_Direction" + std::to_string(direction));
    // Set before the loop so that a track without ponds still has a children list.
    root["children"] = Json::array();
    for (const auto& pond : road.design().ponds) {
        const glm::vec3 surface(pond.centre.x, pond.level_m, pond.centre.y);
        Json w = withLayerAndTag(node("Water_" + pond.name), "Water", "Untagged");
        setPosition(w, surface);
        // The volume reaches from just above the water down to the bottom of the bowl; its square
        // stays inside the round shore so a car on the bank is not counted as swimming.
        // A basin's volume fills it to its quays: there is no bank to stand on.
        const glm::vec2 extent = pond.size_m ? *pond.size_m : glm::vec2(pond.radius_m * 1.2f);
        // With a depth of 3 m the box is 3.5 m high and its centre lies 0.3 - 1.75 = -1.45 m from
        // the surface, so it reaches from 0.3 m above the water to 3.2 m below it. For a round
        // pond of radius 20 m the square is 24 m wide, its corners about 17 m from the centre.
        const float height = pond.depth_m + 0.5f;
        addComponent(w, boxTrigger({extent.x, height, extent.y}, {0.0f, 0.3f - height * 0.5f, 0.0f}));
        addComponent(w, water());
        // respawnAt is measured in the normal direction, but drivingFrame wants the distance along
        // the driven one, so direction 1 counts from the other end. On a 1000 m lap, 0.2 is 200 m
        // in direction 0 and 800 m in direction 1: the same place, faced the other way.
        const DrivingFrame f = drivingFrame(road, direction, direction == 0 ? road.sAt(pond.respawnAt)
                                                                            : road.length() - road.sAt(pond.respawnAt));
        Json respawn = node("RespawnPosition");
        // The node is a child of the water, so its position is stored relative to the water's
        // surface point. The plain subtraction holds because the water node is given no rotation.
        setPosition(respawn, f.road.at(0.0f) - surface);
        setYaw(respawn, yawOf(f.forward));
        addChild(w, std::move(respawn));
        addChild(root, std::move(w));
    }
    return root;
}

Json checkpointsAndStartPositionsTemplate(const RoadModel& road, const Terrain& terrain, int direction) {
    const TrackDesign& d = road.design();
    Json root = node("CheckpointsAndStartpositions_Direction" + std::to_string(direction));

    Json grid = node("StartPositions");
    for (int n = 0; n < d.grid.slots; ++n) {
        // Slots fill row by row from the front. With the default grid, slot 5 is in row 2, column
        // 1: 5 + 2 * 7 + 2 = 21 m behind the line and (1 - 0.5) * 5 = 2.5 m to the side. The
        // columns are centred on the road, and odd ones get the stagger. The column count must not
        // be 0, as it is a divisor.
        const int row = n / d.grid.columns;
        const int column = n % d.grid.columns;
        const float back = d.grid.behindStart_m + row * d.grid.rowSpacing_m + (column % 2) * d.grid.stagger_m;
        const float lateral = (column - (d.grid.columns - 1) * 0.5f) * d.grid.columnSpacing_m;
        // The distance is negative because the grid stands before the start line in the driven
        // direction.
        const DrivingFrame f = drivingFrame(road, direction, -back);
        Json slot = node("StartPosition_" + std::to_string(n));
        setPosition(slot, f.at(lateral, 0.6f));
        setYaw(slot, yawOf(f.forward));
        addChild(grid, std::move(slot));
    }
    addChild(root, std::move(grid));

    Json sensors = node("Checkpoints");
    for (int i = 0; i < d.checkpointSensors; ++i) {
        // Sensors are spread evenly, with number 0 on the start line. On a 1200 m lap with 12
        // sensors, number 3 stands at 300 m. The numbering follows the driven direction, so a
        // number marks different places in the two directions.
        const DrivingFrame f = drivingFrame(road, direction, road.length() * i / d.checkpointSensors);
        Json sensor = withLayerAndTag(node("Checkpoint_" + std::to_string(i)), "Ignore Raycast", "Checkpoint");
        setPosition(sensor, f.at(0.0f));
        setYaw(sensor, yawOf(f.forward));
        const SensorSpan span = sensorSpan(road, terrain, f);
        // The spans to the left and right may differ, so the box is shifted to cover both. With 10
        // m left and 14 m right it is 24 m wide and its centre moves 2 m to the right; the height
        // is handled in the same way.
        addComponent(sensor, boxTrigger({span.left_m + span.right_m, span.top_m - span.bottom_m, 1.0f},
                                        {(span.right_m - span.left_m) * 0.5f, (span.top_m + span.bottom_m) * 0.5f, 0.0f}));
        addComponent(sensor, checkpointSensor(i));
        addChild(sensors, std::move(sensor));
    }
    addChild(root, std::move(sensors));
    return root;
}

Json itemsTemplate(const RoadModel& road, int direction) {
    Json root = node("Items_Direction" + std::to_string(direction));
    root["children"] = Json::array();
    // Counts on across the rows, so box names stay unique within the file.
    int number = 0;
    for (const auto& row : road.design().items)
        for (const float lateral : row.lateral_m) addChild(root, itemBoxNode(road, direction, row, lateral, number++));
    return root;
}

// The design must have a tutorial, as it is dereferenced unchecked; generateTrack calls this only
// when there is one.
Json tutorialTemplate(const RoadModel& road) {
    const TrackDesign& d = road.design();
    Json root = node("TutorialElements");
    Json triggers = node("TutorialCheckpoints");
    triggers["children"] = Json::array();
    for (const auto& t : d.tutorial->triggers) {
        const DrivingFrame f = drivingFrame(road, 0, road.sAt(t.at));
        Json trigger = withLayerAndTag(node("TutorialCheckpoint_" + t.type), "Ignore Raycast", "Untagged");
        setPosition(trigger, f.at(0.0f));
        setYaw(trigger, yawOf(f.forward));
        const float span = f.road.width_m + 2.0f * d.shoulderWidth_m;
        // The box covers the road and both shoulders. Its centre is 3 m up, so it reaches from 1 m
        // below the road to 7 m above it.
        addComponent(trigger, boxTrigger({span, kSensorHeight_m, 1.0f}, {0.0f, kSensorHeight_m * 0.5f - 1.0f, 0.0f}));
        addComponent(trigger, tutorialCheckpoint(t.type));
        addChild(triggers, std::move(trigger));
    }
    addChild(root, std::move(triggers));
    Json items = node("Items");
    items["children"] = Json::array();
    // Numbered from 0 again, separately from the race's item boxes.
    int number = 0;
    for (const auto& row : d.tutorial->items)
        for (const float lateral : row.lateral_m) addChild(items, itemBoxNode(road, 0, row, lateral, number++));
    addChild(root, std::move(items));
    return root;
}

}  // namespace trackgen
