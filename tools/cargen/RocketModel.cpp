/*
 * Produces the rocket's two files in memory: an OBJ mesh put together from prisms and boxes, and a
 * JSON template that refers to that mesh by path. The template is a tree whose root draws the mesh
 * and whose children hold the emitters, the sound and the physics body. The mesh and the template
 * share one set of axes and sizes, so moving the nozzle or changing the length also concerns the
 * smoke position and the collider.
 */
#include "cargen/RocketModel.h"

#include "cargen/LowPolyMesh.h"
#include "cargen/Palette.h"
#include "cargen/TextFormat.h"

namespace cargen {
namespace {

using Json = nlohmann::ordered_json;

// Without extension, as the template refers to it; generateRocket adds ".obj" for the file, so
// both follow a change made here.
constexpr const char* kMesh = "Items/Meshes/rocket_002";
constexpr glm::vec3 kRocketRed{0.86f, 0.16f, 0.12f};

// About 1.3 m long, nose toward +z: a white tube, a red nose cone, four red fins and a dark nozzle.
LowPolyMesh rocketMesh() {
    LowPolyMesh m;
    m.cylinder(Axis::Z, {0.0f, 0.0f, 0.0f}, 0.11f, 0.9f, 8, palette::kPaintWhite);
    // The tube ends at z = 0.45, and the nose runs from 0.6 - 0.15 = 0.45 to 0.75, so the two meet
    // exactly. The nozzle below starts at -0.44, one centimetre inside the tube, and ends at
    // -0.56.
    m.cylinder(Axis::Z, {0.0f, 0.0f, 0.6f}, 0.11f, 0.3f, 8, kRocketRed, 0.015f);
    m.cylinder(Axis::Z, {0.0f, 0.0f, -0.5f}, 0.08f, 0.12f, 8, palette::kIron, 0.1f);
    m.box({0.0f, 0.0f, 0.1f}, {0.24f, 0.24f, 0.08f}, kRocketRed);  // a band round the tube
    // Each fin starts 0.19 - 0.09 = 0.10 from the axis. The eight-sided tube has its flat sides
    // there, at 0.11 * cos(22.5 degrees) = 0.1016, so the fins sink in slightly and leave no gap.
    for (const glm::vec3& fin : {glm::vec3(0.19f, 0.0f, -0.33f), glm::vec3(-0.19f, 0.0f, -0.33f)})
        m.box(fin, {0.18f, 0.02f, 0.22f}, kRocketRed);
    for (const glm::vec3& fin : {glm::vec3(0.0f, 0.19f, -0.33f), glm::vec3(0.0f, -0.19f, -0.33f)})
        m.box(fin, {0.02f, 0.18f, 0.22f}, kRocketRed);
    return m;
}

Json colour(float r, float g, float b, float a) {
    // Widening a float to double exposes its error: 0.92f would be printed as 0.9200000166893005,
    // and rounding brings back 0.92.
    return Json::array({rounded(r, 3), rounded(g, 3), rounded(b, 3), rounded(a, 3)});
}

Json rocketTemplate() {
    Json explosion = {{"type", "ParticleEmitter"},
                      {"ratePerSecond", 0.0},
                      {"lifetime", 0.9},
                      {"speed", 9.0},
                      {"spread", 180.0},
                      {"startSize", 1.2},
                      {"endSize", 4.0},
                      {"startColour", colour(1.0f, 0.75f, 0.25f, 1.0f)},
                      {"endColour", colour(0.35f, 0.3f, 0.28f, 0.0f)},
                      {"drag", 2.5},
                      {"maxParticles", 80},
                      {"playOnStart", false}};
    Json smoke = {{"type", "ParticleEmitter"},
                  {"ratePerSecond", 20.0},
                  {"ratePerMetre", 1.5},
                  {"lifetime", 1.2},
                  {"speed", 1.0},
                  {"spread", 20.0},
                  {"startSize", 0.35},
                  {"endSize", 1.6},
                  {"startColour", colour(0.92f, 0.92f, 0.92f, 0.8f)},
                  {"endColour", colour(0.8f, 0.8f, 0.8f, 0.0f)},
                  {"drag", 1.0},
                  {"maxParticles", 200},
                  {"playOnStart", true}};
    // The sound component makes its two sources with the game's rocket clips.
    Json audio = Json::array({Json{{"type", "MissileAudio"}}});
    // No gravity and no drag: the rocket flies only under the forces its steering applies.
    Json body = Json::array({Json{{"type", "RigidBody"},
                                  {"mass", 1.0},
                                  {"drag", 0.0},
                                  {"angularDrag", 0.0},
                                  {"useGravity", false},
                                  {"inertiaTensor", Json::array({0.06, 0.06, 0.01})},
                                  {"continuousCollision", false},
                                  {"sleepingAllowed", false}},
                             Json{{"type", "SphereCollider"}, {"radius", 0.6}, {"isTrigger", true}},
                             Json{{"type", "CrashDetector"}}});
    // The smoke sits at z = -0.6, just behind the nozzle's end at -0.56, and is turned 180 degrees
    // about y to face backward. Keys are written in the order given here, because Json is the
    // ordered variant.
    return Json{{"name", "rocket_002"},
                {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", kMesh}}})},
                {"children", Json::array({Json{{"name", "ExplosionEmitter"}, {"components", Json::array({explosion})}},
                                          Json{{"name", "SmokeEmitter"},
                                               {"position", Json::array({0.0, 0.0, -0.6})},
                                               {"euler", Json::array({0.0, 180.0, 0.0})},
                                               {"components", Json::array({smoke})}},
                                          Json{{"name", "MissileAudio"}, {"components", audio}},
                                          Json{{"name", "RocketBody"}, {"components", body}}})}};
}

}  // namespace

GeneratedFiles generateRocket() {
    GeneratedFiles files;
    files[std::string(kMesh) + ".obj"] = rocketMesh().toObj("rocket_002");
    files["Items/rocket_002.template.json"] = jsonText(rocketTemplate());
    return files;
}

}  // namespace cargen
