// The design of one car model: its tuning and geometry assets as the game loads them, and how
// its meshes are made. Lengths in metres in the car's frame: origin on the ground under the
// middle of the car, x to the right, y up, z forward.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cargen/LowPolyMesh.h"
#include "vehicles/AvailableVehicles.h"
#include "vehicles/Specification_RawData.h"
#include "vehicles/VehicleParams.h"

namespace cargen {

// Full: the chassis the player sees up close (wheels are separate parts). LOD0 to LOD2: the
// combined model shown further away, wheels included, each with fewer triangles.
enum class Detail { Full, LOD0, LOD1, LOD2 };

// Sides of round parts at a detail level, from the full-detail count.
int segmentsFor(Detail detail, int full);
inline bool smallParts(Detail detail) { return detail == Detail::Full || detail == Detail::LOD0; }

// A body is two meshes: `paint` takes the paint material (keep it white or light, the paint
// multiplies it), `fixed` keeps its own colours (glass, tyres, chrome, lamps).
struct BodyParts {
    LowPolyMesh paint;
    LowPolyMesh fixed;
};
using BodyRecipe = void (*)(BodyParts& parts, Detail detail);

struct WheelLook {
    bool hasWheels = true;
    float widthFront = 0.24f;  // tyre width, metres
    float widthRear = 0.24f;
    float rimFraction = 0.62f;  // rim radius over tyre radius
    int segments = 12;          // sides of the full-detail tyre
};

// The pair of brake lamps, mirrored about x = 0: centre of the right lamp and its size.
struct RearLights {
    glm::vec3 centre{0.6f, 0.7f, -2.0f};
    glm::vec3 size{0.3f, 0.12f, 0.05f};
};

struct CarDesign {
    AvailableVehicles model = AvailableVehicles::KI_Car;
    Specification_RawData specification;
    ParamsCollider collider;
    ParamsGroundCheck groundCheck;
    ParamsWheelPositions wheels;
    ShowroomSpecs showroom;
    WheelLook wheelLook;
    RearLights rearLights;
    bool hasPropellor = false;  // built round its hub, at the cage's propeller container
    // Paints (internal names) that get a separate "<paint>_Wheels" material for the wheels.
    std::vector<std::string> wheelPaints;
    BodyRecipe body = nullptr;
};

// One design per row of the vehicle table, in table order.
const std::vector<CarDesign>& carDesigns();
// The opponent tuning of each difficulty level: (folder name, tuning), EASY to IMPOSSIBLE.
std::vector<std::pair<std::string, Specification_RawData>> difficultyDesigns();

}  // namespace cargen
