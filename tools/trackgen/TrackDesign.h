// A track design: what a designer writes in tools/trackgen/designs/<track>.json. Places along the
// lap ("at", "from", "to") are lap fractions 0..1 measured along the centre line from the start
// line in the normal driving direction; "lateral" offsets are metres to the right of the centre
// line when driving in the normal direction. Heights are world y in metres.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace trackgen {

class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Side { LEFT, RIGHT, BOTH };

// Surface tags of the off-road strips beside the road (the road itself is always asphalt).
enum class Surface { Grass, Sand_Shallow_Hills, Sand_Shallow_Desert, Sand_Deep };

struct CentreKnot {
    glm::vec3 position{0.0f};
    std::optional<float> width_m;      // road width here; the design's roadWidth_m when absent
    float banking_deg = 0.0f;          // positive lowers the right edge
};

struct LapRange {
    float from = 0.0f;
    float to = 0.0f;
    Side side = Side::BOTH;
    // True when u (0..1) lies in the range; a range may wrap over the start line (from > to).
    bool contains(float u) const;
};

struct SurfaceStrip {
    LapRange range;
    Surface surface = Surface::Grass;
};

struct WallRun {
    LapRange range;
    float height_m = 1.2f;
    float offset_m = 0.5f;  // beyond the road edge
};

struct Pond {
    std::string name;
    glm::vec2 centre{0.0f};  // x, z
    float radius_m = 20.0f;
    // A basin: an axis-aligned rectangle (x, z extents) instead of a round pond. With its edges on
    // the terrain grid (multiples of cell_m) the quay stands sharp at the edge.
    std::optional<glm::vec2> size_m;
    float depth_m = 3.0f;
    float level_m = 0.0f;
    float respawnAt = 0.0f;  // where a car that fell in is put back on the road

    // Horizontal metres from the water's edge to a point, negative inside the water.
    float distanceFromEdge(glm::vec2 xz) const;
};

// A row of boxes beside the road (shipping containers, rocks, tyre stacks): solid walls to the cars.
struct BoxRow {
    LapRange range;
    float offset_m = 1.0f;                 // from the road edge to the boxes' near face
    glm::vec2 size_m{12.0f, 2.5f};         // length along the road, depth away from it
    std::vector<float> heights_m{2.6f};    // above the road, cycling box by box
    float gap_m = 1.0f;                    // between neighbouring boxes
    std::vector<glm::vec3> colours;        // cycling box by box
    // The first and last box's near face starts this far along it, so each end of the row is a
    // wedge: a car running wide into an end is turned back onto the road instead of stopped dead.
    float taper_m = 0.0f;
};

struct Fog {
    glm::vec3 colour{0.75f, 0.8f, 0.85f};
    float start_m = 40.0f;  // view depth where the fog begins
    float end_m = 300.0f;   // view depth where it hides everything
};

struct ItemRow {
    float at = 0.0f;
    std::vector<float> lateral_m;
    std::string type = "RANDOM";  // the item the boxes offer: RANDOM, BOOST_SPEED or SHOOT_FOLLOW_ROCKET
};

struct Grid {
    int slots = 12;
    int columns = 2;
    float rowSpacing_m = 7.0f;
    float columnSpacing_m = 5.0f;
    float behindStart_m = 5.0f;
    float stagger_m = 2.0f;  // the right column stands this much further back
};

struct TerrainDesign {
    float margin_m = 80.0f;
    float cell_m = 16.0f;
    float baseHeight_m = 0.0f;
    float hillHeight_m = 0.0f;
    float hillWavelength_m = 250.0f;
    float blend_m = 40.0f;  // distance over which the terrain eases from the road's height to the hills
    Surface surface = Surface::Grass;    // the ground-type tag of the land beyond the shoulders
    std::optional<glm::vec3> colour;     // default: the surface's colour
};

struct RacingLine {
    float maxOffset_m = 0.0f;    // how far the line cuts toward the inside of a corner
    float fullOffsetCurvature = 0.02f;  // 1/m at which the full offset is reached
    float smoothing_m = 30.0f;
};

struct Detour {
    int direction = 0;
    float from = 0.0f;
    float to = 0.0f;
    float offset_m = 0.0f;  // peak extra lateral offset of option 1 in the middle of the range
};

// A stretch of one direction where the rule-based test driver's route checkpoints carry other
// weights or a speed hint than the defaults (1 and the racing line's corner speed). `from` and `to`
// are lap fractions of the centre line as designed, like a detour's.
struct TestDriverStretch {
    int direction = 0;
    float from = 0.0f;
    float to = 0.0f;
    std::optional<float> maxSpeed_ms;
    float biasStrength = 1.0f;
    float strengthTarget = 1.0f;
    float strengthIdealLine = 1.0f;
    float strengthRadar = 1.0f;
    float driftMultiplier = 1.0f;
};

struct TestDriverDesign {
    float spacing_m = 20.0f;  // between route checkpoints along the lap
    std::vector<TestDriverStretch> stretches;
};

struct TutorialTrigger {
    std::string type;
    float at = 0.0f;
};

struct TutorialDesign {
    std::string scene;
    std::vector<TutorialTrigger> triggers;
    std::vector<ItemRow> items;
};

// Roadside look: the props' theme, how far apart they stand along the road, how far from the road
// the nearest of them stands.
enum class SceneryTheme { Hills, Desert, Port, Circuit, Lake };
struct SceneryDesign {
    SceneryTheme theme = SceneryTheme::Hills;
    float spacing_m = 18.0f;
    float clearance_m = 8.0f;  // beyond the shoulder: nearer props would need colliders
};

struct TrackDesign {
    std::string scene;
    int seed = 1;
    float sectionLength_m = 4.0f;
    float roadWidth_m = 12.0f;
    float shoulderWidth_m = 6.0f;
    float shoulderDrop_m = 1.0f;  // the off-road ground sits this much below the road
    float handleTension = 1.0f;
    std::vector<CentreKnot> centreLine;
    std::vector<SurfaceStrip> surfaces;
    std::vector<LapRange> unavoidableOffroad;
    std::vector<WallRun> walls;
    std::optional<glm::vec3> wallColour;
    std::vector<BoxRow> boxRows;
    std::vector<Pond> ponds;
    std::optional<Fog> fog;
    std::vector<ItemRow> items;
    int checkpointSensors = 12;
    Grid grid;
    TerrainDesign terrain;
    RacingLine racingLine;
    std::vector<Detour> detours;
    float idealLineSpacing_m = 12.0f;
    float routeSpacing_m = 15.0f;
    TestDriverDesign testDriver;
    std::vector<glm::vec3> cameraRide;
    std::optional<TutorialDesign> tutorial;
    std::optional<SceneryDesign> scenery;

    // Throws DesignError naming the file and the member on any missing, misspelt or out-of-range value.
    static TrackDesign fromJson(const nlohmann::ordered_json& json, const std::string& context);
    static TrackDesign load(const std::filesystem::path& file);
};

const char* surfaceTag(Surface surface);

}  // namespace trackgen
